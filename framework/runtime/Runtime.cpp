#include "framework/runtime/Runtime.h"

#include <exception>
#include <mutex>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

struct RuntimeState {
    std::mutex mutex;
    std::string executablePathOverride;
    std::vector<std::function<void()>> exitHooks;
};

RuntimeState& state()
{
    static RuntimeState instance;
    return instance;
}

std::string readOwnExecutablePath()
{
    // readlink does not say how long the target is, so grow the buffer until
    // the whole path fits.
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return {};
        if (static_cast<size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<size_t>(length));
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

std::string RuntimeExecutablePath()
{
    {
        RuntimeState& runtime = state();
        const std::lock_guard lock(runtime.mutex);
        if (!runtime.executablePathOverride.empty())
            return runtime.executablePathOverride;
    }
    return readOwnExecutablePath();
}

void RuntimeSetExecutablePath(std::string path)
{
    RuntimeState& runtime = state();
    const std::lock_guard lock(runtime.mutex);
    runtime.executablePathOverride = std::move(path);
}

void RuntimeAddExitHook(std::function<void()> hook)
{
    if (!hook)
        return;
    RuntimeState& runtime = state();
    const std::lock_guard lock(runtime.mutex);
    runtime.exitHooks.push_back(std::move(hook));
}

void RuntimeRunExitHooks()
{
    // Each hook runs once. A hook may add another one; it runs in the same
    // pass, after the hooks added before it. A failing hook does not keep the
    // later ones from releasing what they hold; the first failure is passed
    // on once all have run.
    std::exception_ptr firstFailure;
    for (;;) {
        std::vector<std::function<void()>> hooks;
        {
            RuntimeState& runtime = state();
            const std::lock_guard lock(runtime.mutex);
            hooks.swap(runtime.exitHooks);
        }
        if (hooks.empty())
            break;
        for (auto& hook : hooks) {
            try {
                hook();
            } catch (...) {
                if (!firstFailure)
                    firstFailure = std::current_exception();
            }
        }
    }
    if (firstFailure)
        std::rethrow_exception(firstFailure);
}
