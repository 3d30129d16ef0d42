// Test fixture for the dialogues: a headless console working in a fresh
// temporary folder that is removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include "difmix/platform/headless_backend.h"
#include "difmix/ui/widgets/console.h"
#include "testing/temp_dir.h"

namespace difmix {

using suite::readFileBytes;
using suite::TempDir;
using suite::writeFileBytes;

class ConsoleTest : public ::testing::Test {
  protected:
    TempDir dir;
    TextScreen screen;
    HeadlessBackend backend;
    Console console{screen, backend, dir.path()};
};

}  // namespace difmix
