#pragma once

#include "VantorMaxShared/ClassDesc.h"

#include "max.h"

namespace Tulmar::Vantor {

inline const Class_ID COLOR_PICKER_CLASS_ID(0x8546817d, 0xace65484);

/// The replacement colour picker the host creates from the class "Vantor Improved Picker": it opens modal and
/// modeless pickers, each a PickerInstance over one picker window. It holds nothing of its own.
class ColorPicker : public ColPick {
public:
    explicit ColorPicker(ClassDesc2*) {}

    using ColPick::CreateColorPicker;
    using ColPick::ModalColorPicker;

    /// The host's main window owns the picker and stays disabled until it closes; `owner` is not used. TRUE when
    /// the user accepted: `color` then holds the choice. The position is written back either way.
    int ModalColorPicker(HWND owner, AColor* color, IPoint2* position, HSVCallback* callback,
                         const MCHAR* name) override;
    int ModalColorPicker(HWND owner, DWORD* color, IPoint2* position, HSVCallback* callback,
                         const MCHAR* name) override;
    ::ColorPicker* CreateColorPicker(HWND owner, AColor color, IPoint2* position, HSVCallback* callback,
                                     const MCHAR* name, BOOL isObjectColor) override;
    ::ColorPicker* CreateColorPicker(HWND owner, DWORD color, IPoint2* position, HSVCallback* callback,
                                     const MCHAR* name, BOOL isObjectColor) override;
    const MCHAR* ClassName() override { return L"VantorColorPicker"; }
    Class_ID ClassID() override { return COLOR_PICKER_CLASS_ID; }
    void DeleteThis() override { delete this; }
    /// Not a service of the picker: a call is a broken invariant.
    INT_PTR Execute(int, ULONG_PTR, ULONG_PTR, ULONG_PTR) override;
};

/// The class descriptor ("Vantor Improved Picker", category "Vantor", super class 4288).
RegisteredClassDesc<ColorPicker>& colorPickerClassDesc();

} // namespace Tulmar::Vantor
