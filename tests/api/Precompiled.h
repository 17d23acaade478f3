// The API tests' common headers, compiled once for the test binary: the client's core, the loopback server
// and the fixture.
#include "core/Client.h"
#include "core/Coding.h"
#include "core/Pipeline.h"
#include "support/ApiFixture.h"
#include "support/OperationProbes.h"

#include <gtest/gtest.h>
