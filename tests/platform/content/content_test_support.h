#pragma once
// The content tests' fixture folder, on top of the test kit's throw-away content folders, log
// capture and scene loads run through the engine's frames.
#include <filesystem>

#include "kit/ContentKit.h"
#include "kit/LogCapture.h"

namespace content_test {

using dl::test::LogCapture;
using dl::test::run_load;
using dl::test::TempContent;

inline std::filesystem::path fixture_content() { return std::filesystem::path(DL_SOURCE_DIR) / "tests/platform/content/fixtures/content"; }

}  // namespace content_test
