/*
 * Checks the folders that StandardPaths reports for temporary files and bundles. They depend on
 * process-wide state, the TMPDIR variable and the bundle root, so each test puts back what it
 * changed.
 */
#include "tulmar/io/StandardPaths.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

using namespace Tulmar;
using Io::Path;
using Io::StandardPaths;

namespace {

/// Sets or clears TMPDIR for one test.
class TmpDirOverride {
public:
    explicit TmpDirOverride(const char* value) {
        // The old value is copied before setenv, which may invalidate the pointer from getenv.
        if (const char* old = std::getenv("TMPDIR")) {
            mOld = old;
        }
        value ? ::setenv("TMPDIR", value, 1) : ::unsetenv("TMPDIR");
    }
    ~TmpDirOverride() { mOld ? ::setenv("TMPDIR", mOld->c_str(), 1) : ::unsetenv("TMPDIR"); }

private:
    // Empty when TMPDIR was unset, so the destructor unsets it again instead of setting an empty
    // value.
    Optional<std::string> mOld;
};

} // namespace

using StandardPathsTest = TempFolderTest;

TEST_F(StandardPathsTest, TemporaryIsTmpdirOrAPrivateFolderOfTheUser) {
    {
        const TmpDirOverride tmpdir(folder().nativeUtf8().c_str());
        EXPECT_EQ(StandardPaths::temporary(), folder());
    }
    {
        const TmpDirOverride tmpdir(nullptr);
        const Optional<Path> temporary = StandardPaths::temporary();
        ASSERT_TRUE(temporary);
        EXPECT_EQ(*temporary, Path(String(u"/tmp/") + String::fromUInt(::getuid())));
        // lstat does not follow links, so a symbolic link at this name would not count as the
        // folder.
        struct stat info {};
        ASSERT_EQ(::lstat(temporary->nativeUtf8().c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_uid, ::getuid());
    }
}

TEST_F(StandardPathsTest, BundlesLiveUnderTheBundleRoot) {
    const Path previous = StandardPaths::bundleRoot();
    StandardPaths::setBundleRoot(folder());
    // A failed EXPECT does not end the test, so the old root is still restored below.
    EXPECT_EQ(StandardPaths::lutBundle(0), folder() / Path(u"luts"));
    EXPECT_EQ(StandardPaths::lutBundle(1), NONE);
    EXPECT_EQ(StandardPaths::iesBundle(), folder() / Path(u"ies"));
    StandardPaths::setBundleRoot(previous);
}
