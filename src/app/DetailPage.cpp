#include "app/DetailPage.h"
