// Settings of a test run: a folder of its own, so that no run reads or writes the user's settings or
// those of another run on the same machine.
#pragma once

namespace testing_support {

// Points every QSettings of this process at a temporary folder that lives until the process ends.
// Call it before the first QSettings is made.
void isolateSettings();

} // namespace testing_support
