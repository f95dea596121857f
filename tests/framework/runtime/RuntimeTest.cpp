/*
 * Tests two process-wide runtime services. The executable path reports the running program's
 * absolute path until it is set, and setting it to empty text brings the real path back. Exit
 * hooks run in the order they were added, hooks added during a run still run, and one failing hook
 * does not stop the others. The failure is rethrown after all hooks have run, and a second run
 * does nothing.
 */
#include "framework/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

TEST(Runtime, ExecutablePathIsTheRunningProgramUnlessSet)
{
    const std::string real = RuntimeExecutablePath();
    ASSERT_FALSE(real.empty());
    EXPECT_EQ(real.front(), '/');
    // The test binary is expected to be named runtime_tests.
    EXPECT_NE(real.find("runtime_tests"), std::string::npos) << real;

    RuntimeSetExecutablePath("/tmp/Fixture.app/Contents/MacOS/Bindloz");
    EXPECT_EQ(RuntimeExecutablePath(), "/tmp/Fixture.app/Contents/MacOS/Bindloz");
    // Empty text clears the override instead of storing an empty path.
    RuntimeSetExecutablePath("");
    EXPECT_EQ(RuntimeExecutablePath(), real);
}

TEST(Runtime, ExitHooksRunOnceInOrderAndAllRunDespiteAFailure)
{
    std::vector<int> order;
    RuntimeAddExitHook([&] { order.push_back(1); });
    RuntimeAddExitHook([&] {
        order.push_back(2);
        // A hook added while hooks run is queued after hook 3, giving the order 1, 2, 3, 4.
        RuntimeAddExitHook([&] { order.push_back(4); });
        throw std::runtime_error("hook 2 failed");
    });
    RuntimeAddExitHook([&] { order.push_back(3); });

    // Hook 2's exception reaches the caller only after hooks 3 and 4 have also run.
    EXPECT_THROW(RuntimeRunExitHooks(), std::runtime_error);
    EXPECT_EQ(order, (std::vector<int> { 1, 2, 3, 4 }));

    // The first run emptied the queue, so this call runs nothing and raises nothing.
    RuntimeRunExitHooks();
    EXPECT_EQ(order.size(), 4u);
}

} // namespace
