#include "pages/DetailPage.h"
