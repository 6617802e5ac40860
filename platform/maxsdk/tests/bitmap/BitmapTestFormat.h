#pragma once

// A small image format for the bitmap tests: "tst" files hold the width, the height and the float
// RGBA pixels. Its descriptor is registered in the class directory while a test runs.

#include <maxsdk/BitmapIO.h>
#include <maxsdk/ClassDesc.h>

#include <functional>
#include <string>

namespace BitmapTest {

class TestFormat : public BitmapIO {
public:
    ~TestFormat() override;
    int ExtCount() override { return 2; }
    const MCHAR* Ext(int n) override { return n == 0 ? L"tst" : L"tst2"; }
    const MCHAR* LongDesc() override { return L"Test Image Format"; }
    const MCHAR* ShortDesc() override { return L"Test"; }
    int Capability() override { return int(BMMIO_READER | BMMIO_WRITER | BMMIO_EXTENSION); }
    BitmapStorage* Load(BitmapInfo* info, Bitmap* bitmap, BMMRES* status) override;
    BMMRES Write(int frame) override;

    /// Called from the destructor, when set.
    static std::function<void()>& onDestroy();
};

class TestFormatDesc : public ClassDesc {
public:
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return new TestFormat(); }
    const MCHAR* ClassName() override { return L"Test Image Format"; }
    SClass_ID SuperClassID() override { return BMM_IO_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(0x7e5700b1, 1); }
    const MCHAR* Category() override { return L"Bitmap tests"; }
};

/// Registers the format's descriptor for the life of the object.
class RegisteredFormat {
public:
    RegisteredFormat();
    ~RegisteredFormat();

private:
    TestFormatDesc mDesc;
};

/// A fresh folder for one test's files.
std::wstring testFolder();

} // namespace BitmapTest
