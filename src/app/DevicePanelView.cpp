#include "app/DevicePanelView.h"
