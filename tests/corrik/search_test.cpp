// Ex commands: the command line, addresses and ranges, the command table, the listing
// and :set, as tables of keys with the text, cursor and message they leave.
#include <gtest/gtest.h>

#include "harness.h"

namespace corrik {
namespace {

using testing::Harness;

}  // namespace
}  // namespace corrik
