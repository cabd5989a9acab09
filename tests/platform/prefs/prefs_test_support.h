#pragma once
// The preference store tests use the test kit's temporary folders, file helpers and log capture.
#include "kit/LogCapture.h"
#include "kit/TempDir.h"
