#include "pages/LiveViewPage.h"
