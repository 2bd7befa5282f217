#include "app/LiveViewPage.h"
