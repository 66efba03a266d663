// Drawing, menus and the mouse, checked on the in-memory screen.
#include <gtest/gtest.h>

#include "events.h"

namespace quendrix {
namespace {

using testing::Rig;

}  // namespace
}  // namespace quendrix
