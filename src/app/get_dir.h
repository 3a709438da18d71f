#pragma once
// The path functions live in the common core now (common/get_dir.h); this
// header stays only for code written against the old place.
#include "common/get_dir.h"
