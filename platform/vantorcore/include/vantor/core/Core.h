#pragma once

#include "vantor/core/ApplicationContext.h"
#include "vantor/core/IRenderingCore.h"

namespace Tulmar::Vantor {

/// The render core's process-wide entry points.
class Core {
public:
    /// Starts the core for the application: its property entries join the core's. Throws Tulmar::Exception when
    /// the core is already started or an entry is faulty (then nothing is started).
    static void startup(SharedPtr<ApplicationContext> context);
    /// Removes the application's property entries and drops the context. Does nothing when not started.
    static void shutdown();
    static bool isStarted();
    /// The context given to `startup`, or null.
    static SharedPtr<ApplicationContext> getApplicationContext();
    /// "startup" and "shutdown", in the order the calls took effect, for tests of start-up sequences.
    static Stack<String> getRecordedCalls();
    static void clearRecordedCalls();

    /// The library's version text.
    static String getLibVersion();

    /// A new rendering-core instance over `settings` (not null), reporting to `logger` (may be null), named
    /// `name`. Throws Tulmar::Exception when the core is not started.
    static SharedPtr<IRenderingCore> createInstance(SharedPtr<ISettings> settings, SharedPtr<ILogger> logger,
                                                    String name);

    /// The process's distributed-rendering slave, the one every instance's `getSlave` answers.
    static IDrSlave& getDrSlave();

    /// Whether scene files are written compressed. There is no such switch here: the answer is what the last
    /// `setFileCompressionEnabled` gave (false at first), so tests choose it.
    static bool checkIfFileCompressionIsEnabled();
    static void setFileCompressionEnabled(bool enabled);
};

} // namespace Tulmar::Vantor
