#include "image/DeviceBitmap.h"
