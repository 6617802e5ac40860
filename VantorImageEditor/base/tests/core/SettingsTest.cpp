/*
 * Exercises the Settings store: defaults, change callbacks, validation, configuration files and
 * use from several threads. getValue() falls back to the default of the property's descriptor, and
 * setValue() stores what it is given and notifies the callbacks of that id when the value differs.
 * Ranges and types are checked later, by validate(). The last suite checks the id lists of
 * PropertyGroups, which the file and copy tests use as filters after calling build().
 */
#include "base/core/Settings.h"

#include "base/core/PropertyGroups.h"
#include "tulmar/core/Exception.h"
#include "vantor/props/PropertyDescriptor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

namespace Tulmar::Vantor {
namespace {

constexpr i32 STREAK_COUNT = 355;    // int in [1, 16]
constexpr i32 BLOOM_INTENSITY = 353; // float
constexpr i32 UNKNOWN_ID = 123456;

// Writes each notification as text, such as "a:355=5" for tag, id and value. The callbacks hold a
// pointer to the recorder, so it has to be alive whenever the store notifies.
struct Recorder {
    Stack<String> calls;
    Settings::Callback make(const char16_t* tag) {
        return [this, tag](const i32 id, const Property& value) {
            calls.push(String(tag) + u":" + String::fromInt(id) + u"=" + String::fromInt(value.asInt()));
        };
    }
};

TEST(SettingsTest, DefaultsAndNotification) {
    Settings settings;
    Recorder recorder;
    const auto removeFirst = settings.addCallback(STREAK_COUNT, recorder.make(u"a"));
    settings.addCallback(STREAK_COUNT, recorder.make(u"b"));

    const Property defaultValue = PropertyDescriptor::get(STREAK_COUNT)->defaultValue;
    EXPECT_EQ(settings.getValue(STREAK_COUNT), defaultValue);
    // Reading the default and then setting an equal value changes nothing, so no callback may run.
    settings.setValue(STREAK_COUNT, defaultValue);
    EXPECT_TRUE(recorder.calls.empty()) << "default on first read, then an equal value";

    settings.setValue(STREAK_COUNT, Property(5));
    // Callbacks of one id run in the order of their registration.
    EXPECT_EQ(recorder.calls, (Stack<String>{u"a:355=5", u"b:355=5"}));
    removeFirst();
    // Calling a remover twice does no harm: the other callback stays registered.
    removeFirst();
    settings.setValue(STREAK_COUNT, Property(6));
    EXPECT_EQ(recorder.calls.back(), u"b:355=6");
    EXPECT_EQ(recorder.calls.size(), 3);

    // 6 and 6.f are different values, because the type is part of the comparison.
    settings.setValue(STREAK_COUNT, Property(6.f));
    EXPECT_EQ(recorder.calls.size(), 4) << "a changed type notifies";
    // An id without a descriptor can be stored and read back. Reading it from a store where it was
    // not set throws, since there is no default to fall back to.
    settings.setValue(UNKNOWN_ID, Property());
    settings.setValue(UNKNOWN_ID, Property());
    EXPECT_EQ(settings.getValue(UNKNOWN_ID).getType(), PropertyType::NONE);
    EXPECT_THROW(
        {
            try {
                Settings().getValue(UNKNOWN_ID);
            } catch (const Exception& e) {
                EXPECT_EQ(e.message(), u"Requested property id is not defined.");
                // Rethrown so that EXPECT_THROW sees the exception after its message has been
                // compared.
                throw;
            }
        },
        Exception);
}

TEST(SettingsTest, RemoverOutlivingTheStoreIsHarmless) {
    // The remover neither keeps the store's callbacks alive nor reaches into them once the store is gone: not even
    // into a later store's callback with the same handle.
    const auto capture = std::make_shared<i32>(0);
    Function<void()> remove;
    {
        Settings settings;
        remove = settings.addCallback(STREAK_COUNT, [capture](i32, const Property&) {});
    }
    // Only the local pointer is left, so the remover, still alive here, holds no copy of the
    // callback.
    EXPECT_EQ(capture.use_count(), 1) << "the callback outlived its store";
    Settings next;
    i32 calls = 0;
    next.addCallback(STREAK_COUNT, [&calls](i32, const Property&) { ++calls; });
    remove();
    next.setValue(STREAK_COUNT, Property(9));
    EXPECT_EQ(calls, 1);
}

TEST(SettingsTest, CallbackMayRemoveAnotherIdsCallback) {
    Settings settings;
    i32 calls = 0;
    Function<void()> removeOther = settings.addCallback(BLOOM_INTENSITY, [&](i32, const Property&) { ++calls; });
    // The removal happens inside a notification, so the store has to accept changes to its
    // callbacks while it is running one.
    settings.addCallback(STREAK_COUNT, [&](i32, const Property&) { removeOther(); });
    settings.setValue(STREAK_COUNT, Property(7));
    settings.setValue(BLOOM_INTENSITY, Property(3.f));
    EXPECT_EQ(calls, 0);
}

TEST(SettingsTest, ValidationMessages) {
    const String streak = u"Property " + getConfKey(*PropertyDescriptor::get(STREAK_COUNT)) + u" is invalid. ";
    struct Case {
        i32 id;
        Property value;
        String message;
    };
    // setValue() accepts all of these and validate() reports them. 2.f lies within the range, so
    // its message can only come from the type check; 0 and 17 lie just outside either end.
    const Case cases[] = {
        {UNKNOWN_ID, Property(1), u"Property 123456 is invalid. Value is unrecognized."},
        {STREAK_COUNT, Property(2.f), streak + u"Value has wrong type."},
        {STREAK_COUNT, Property(17), streak + u"Value is expected to be between 1 and 16."},
        {STREAK_COUNT, Property(0), streak + u"Value is expected to be between 1 and 16."},
    };
    for (const Case& c : cases) {
        // A new store per case keeps the invalid value of one case out of the next message.
        Settings settings;
        settings.setValue(c.id, c.value);
        try {
            settings.validate();
            // Reached only when validate() did not throw.
            ADD_FAILURE() << c.message.asUtf8();
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    Settings valid;
    // The upper bound belongs to the range.
    valid.setValue(STREAK_COUNT, Property(16));
    EXPECT_NO_THROW(valid.validate());
}

TEST(SettingsTest, ConfFileFilteredByGroup) {
    PropertyGroups::build();
    // The filter keeps a reference to the group, so it may only be given a list that outlives it.
    const auto inGroup = [](const Stack<i32>& group) { return [&group](const i32 id) { return group.contains(id); }; };
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "editorcore-settings.conf";

    Settings source;
    source.setValue(362, Property(Stack<Rgb>{Rgb(1, 0.5f, 0.25f)}));
    source.setValue(363, Property(Stack<f32>{2.5f}));
    source.setValue(381, Property(Stack<bool>{true}));
    // Not in the light mix group, so the filter leaves it out of the file and the loaded store
    // still gives the default.
    source.setValue(STREAK_COUNT, Property(9));
    source.saveConf(Io::Path::fromNative(file.string()), inGroup(PropertyGroups::lightMix()));

    Settings loaded;
    Stack<i32> notified;
    for (const i32 id : {362, 363, 381, STREAK_COUNT}) {
        loaded.addCallback(id, [&](const i32 changed, const Property&) { notified.push(changed); });
    }
    // No filter: everything the file holds is loaded, and each loaded id notifies its callback.
    loaded.loadConf(Io::Path::fromNative(file.string()), nullptr);
    std::filesystem::remove(file);
    EXPECT_EQ(notified, (Stack<i32>{362, 363, 381}));
    EXPECT_EQ(loaded.getValue(363), source.getValue(363));
    EXPECT_EQ(loaded.getValue(362), source.getValue(362));
    EXPECT_EQ(loaded.getValue(STREAK_COUNT), PropertyDescriptor::get(STREAK_COUNT)->defaultValue);

    Settings target;
    // 363 is not among the denoise ids, so the copy skips it and the target answers with its
    // default.
    target.copyFrom(loaded, inGroup(PropertyGroups::denoise()));
    EXPECT_EQ(target.getValue(363), PropertyDescriptor::get(363)->defaultValue);
}

TEST(SettingsTest, ConcurrentWritersAndRegistrations) {
    Settings settings;
    std::atomic<i32> calls = 0;
    std::vector<std::thread> threads;
    for (i32 t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (i32 i = 0; i < 200; ++i) {
                const auto remove = settings.addCallback(STREAK_COUNT, [&](i32, const Property&) { ++calls; });
                // The value stays within 1 to 16: the last step of the last thread gives 1 + (3 ·
                // 200 + 199) % 16 = 16.
                settings.setValue(STREAK_COUNT, Property(1 + (t * 200 + i) % 16));
                settings.setValue(BLOOM_INTENSITY, Property(f32(i)));
                remove();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Called after all threads have joined, so it sees the final values; a value outside its range
    // or of a wrong type would throw.
    settings.validate();
    const i32 last = settings.getValue(STREAK_COUNT).asInt();
    EXPECT_GE(last, 1);
    EXPECT_LE(last, 16);
    // The exact count depends on the interleaving, since a write equal to the current value does
    // not notify.
    EXPECT_GT(calls.load(), 0);
}

TEST(PropertyGroupsTest, Lists) {
    PropertyGroups::build();
    // A second build must not append the ids again; the sizes below would show it.
    PropertyGroups::build();
    using namespace PropertyGroups;
    EXPECT_EQ(denoise().size(), 4);
    EXPECT_EQ(lightMix().size(), 3);
    EXPECT_EQ(bloomGlare().size(), 46);
    EXPECT_EQ(toneMapping().size(), 30);
    EXPECT_EQ(toneMapping()[29], 330);
    EXPECT_EQ(sharpenBlur().size(), 4);
    // 4 + 46 + 30 + 4 = 84 ids. The full list appends the three light mix ids, which gives 87 with
    // these at positions 84 to 86.
    EXPECT_EQ(postProcess().size(), 84);
    ASSERT_EQ(all().size(), 87);
    EXPECT_EQ(all()[84], 362);
    EXPECT_EQ(all()[85], 363);
    EXPECT_EQ(all()[86], 381);
    const std::set<i32> distinct(all().begin(), all().end());
    // A set drops duplicates, so 87 entries mean that no id belongs to two groups.
    EXPECT_EQ(distinct.size(), 87u);
    for (const i32 id : lightMix()) {
        EXPECT_FALSE(postProcess().contains(id)) << id;
    }
    for (const i32 id : all()) {
        EXPECT_NE(PropertyDescriptor::get(id), nullptr) << id;
    }
}

} // namespace
} // namespace Tulmar::Vantor
