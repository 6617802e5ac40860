/*
 * Describes the render setup dialog as a JSON file with a picture of each exported rollout, and
 * provides a guard that overrides one setting for a scope. For each tab the export opens its
 * rollouts in turn, has capture() measure the controls and paint the window, and appends the
 * finished text to one buffer. Rollout titles, parameter names and tooltips pass through the
 * escaping helpers before they are put between quotes. The data file is written last, after the
 * pictures.
 */
#include "VantorMax/settings/SettingsExport.h"

#include "VantorMax/maxApi/VantorMax.h"
#include "VantorMax/settings/MaxSettings.h"
#include "VantorMax/settings/TabManager.h"
#include "VantorMax/settings/VantorRendParamDlg.h"
#include "VantorMax/settings/VantorTabDialogObject.h"

#include "tulmar/core/Exception.h"
#include "tulmar/io/Files.h"
#include "tulmar/io/ImageIo.h"
#include "tulmar/io/ImageIterator.h"
#include "tulmar/string/Escape.h"
#include "tulmar/win/Resources.h"
#include "vantor/core/Core.h"
#include "vantor/props/PropertyDescriptor.h"

#include <cmath>
#include <cstdlib>

namespace Tulmar::Vantor {

// The old value is read in the initializer list, before the body writes the new one. The guard
// holds a reference, so the settings must outlive it, and nested guards on one property must end
// in reverse order.
SettingsGuard::SettingsGuard(MaxSettings& settings, const i32 property, const Property& value)
    : mSettings(settings)
    , mProperty(property)
    , mSaved(settings.readProperty(property, 0, nullptr, 0, false)) {
    mSettings.writeProperty(mProperty, value, 0, 0);
}

SettingsGuard::~SettingsGuard() {
    // A destructor is noexcept by default, so an exception leaving it would end the program; a
    // failed restore is reported instead.
    try {
        mSettings.writeProperty(mProperty, mSaved, 0, 0);
    } catch (...) {
        reportInternalError(std::current_exception());
    }
}

namespace {

String hex4(const char16_t unit) {
    static const char16_t* const digits = u"0123456789abcdef";
    String text = u"\\u";
    for (int shift = 12; shift >= 0; shift -= 4) {
        text += digits[(unit >> shift) & 0xF];
    }
    return text;
}

/// What is left after the tooltip rules: the remaining control characters and the double quote as \u escapes,
/// so that no text can end the JSON string or break its line.
String escapeRemaining(const String& text) {
    String out;
    for (i32 i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit < 0x20 || unit == u'"') {
            out += hex4(unit);
        } else {
            out += unit;
        }
    }
    return out;
}

/// Titles and names: backslashes doubled, then the remaining escapes.
String jsonString(const String& text) {
    return escapeRemaining(text.replaceAll(u"\\", u"\\\\"));
}

String number(const Property& bound) {
    const f64 value = bound.asFloat();
    if (std::isinf(value)) {
        // JSON has no literal for infinity, so an unbounded limit becomes a quoted string, and
        // readers must accept both a number and a string here.
        return value > 0 ? String(u"\"Infinity\"") : String(u"\"-Infinity\"");
    }
    return String::fromDouble(value);
}

struct Capture {
    String entries;
    BitmapImpl<Rgb> image;
};

/// One line: `tabs` tab characters, the text, a line break.
void line(std::string& out, const int tabs, const String& text) {
    out.append(size_t(tabs), '\t');
    out += text.asUtf8();
    out += '\n';
}

BitmapImpl<Rgb> paintedClient(const HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    const int width = std::max(1, int(client.right - client.left));
    const int height = std::max(1, int(client.bottom - client.top));
    HDC screen = GetDC(window);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(dc, bitmap);
    PrintWindow(window, dc, PW_CLIENTONLY);
    // GetDIBits requires that the bitmap is not selected into a device context, so the old object
    // goes back first.
    SelectObject(dc, old);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height asks for rows from top to bottom, so row 0 of the buffer is the top row of
    // the image.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<u8> pixels(size_t(width) * size_t(height) * 4);
    GetDIBits(dc, bitmap, 0, UINT(height), pixels.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(window, screen);
    BitmapImpl<Rgb> image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Four bytes per pixel without row padding, stored blue, green, red. In an image 100
            // wide, pixel (3, 2) starts at byte (2 * 100 + 3) * 4 = 812.
            const u8* const p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
            image(x, y) = Rgb(p[2] / 255.f, p[1] / 255.f, p[0] / 255.f);
        }
    }
    return image;
}

Capture capture(IRollout& rollout, MaxSettings& settings) {
    const HWND window = rollout.window();
    RECT frame{};
    GetWindowRect(window, &frame);
    IParamBlock2* const block = settings.getParamBlock();
    Capture result;
    const std::vector<int> controls = rollout.describedControls();
    for (size_t c = 0; c < controls.size(); ++c) {
        const int id = controls[c];
        RECT rect{};
        GetWindowRect(GetDlgItem(window, id), &rect);
        // Positions count from the window's outer frame, less one pixel: a control at screen row
        // 250 in a window starting at 200 gets top 49.
        Stack<std::pair<String, String>> keys{
            {u"top", String::fromInt(rect.top - frame.top - 1)},
            {u"left", String::fromInt(rect.left - frame.left - 1)},
            {u"width", String::fromInt(rect.right - rect.left)},
            {u"height", String::fromInt(rect.bottom - rect.top)},
            {u"text", u"\"" + jsonSafeText(rollout.tooltips().textOf(id)) + u"\""},
        };
        const i32 property = rollout.boundProperty(id);
        // Only controls bound to a parameter the block has get names and limits; the index check
        // comes first because GetParamDef needs an id that exists.
        if (property >= 0 && block != nullptr && block->IDtoIndex(ParamID(property)) >= 0) {
            const ParamDef& def = block->GetParamDef(ParamID(property));
            if (def.int_name.Length() > 0) {
                keys.push(std::pair<String, String>(
                    u"scriptName", u"\"" + jsonString(String(def.int_name.data()).replaceAll(u".", u"_")) + u"\""));
                keys.push(std::pair<String, String>(
                    u"localizedName",
                    u"\"" + jsonString(WinApi::getStringResource(IRollout::pluginModule(), i32(def.local_name))) +
                        u"\""));
                const PropertyDescriptor* const descriptor = PropertyDescriptor::get(property);
                // Limits are written for float properties that declare a range; a property of
                // another type gets none, even with a range.
                if (descriptor != nullptr && descriptor->type == PropertyType::FLOAT && descriptor->hasRange()) {
                    keys.push(std::pair<String, String>(u"minValue", number(descriptor->minimum)));
                    keys.push(std::pair<String, String>(u"maxValue", number(descriptor->maximum)));
                }
            }
        }
        String entry = String(6, u'\t') + u"{\n";
        for (i32 k = 0; k < keys.size(); ++k) {
            entry += String(7, u'\t') + u"\"" + keys[k].first + u"\": " + keys[k].second +
                     (k + 1 < keys.size() ? u",\n" : u"\n");
        }
        entry += String(6, u'\t') + u"}" + (c + 1 < controls.size() ? u",\n" : u"\n");
        result.entries += entry;
    }
    result.image = paintedClient(window);
    return result;
}

} // namespace

String jsonSafeText(const String& text) {
    // Doubling comes first, so the patterns below look for doubled backslashes, and the escapes
    // added later keep their single one. With the user name me, C:\Users\me\maps becomes
    // C:\\Users\\[username]\\maps.
    String safe = text.replaceAll(u"\\", u"\\\\");
    // With an empty name the pattern would be four bare backslashes and match text that names no
    // user, so the mask is skipped.
    if (const char* const user = std::getenv("USERNAME"); user != nullptr && *user != '\0') {
        safe = safe.replaceAll(u"\\\\" + String::fromUtf8(user) + u"\\\\", u"\\\\[username]\\\\");
    }
    safe = safe.replaceAll(u"\\\\" + String::fromInt(VANTOR_MAX_VERSION) + u" - 64bit\\\\",
                           u"\\\\[maxversion] - 64bit\\\\");
    safe = Str::escapeXmlCharacters(safe).replaceAll(u"\n", u"\\n").replaceAll(u"\r", u"\\r");
    return escapeRemaining(safe);
}

void exportSettingsJson(VantorRendParamDlg& dialog, const Io::Path& folder) {
    const Io::Path images = folder / u"img" / u"3dsmax";
    if (const Expected<void> made = Io::createDirectories(images); !made) {
        throw Exception(made.error());
    }
    MaxSettings& settings = dialog.renderer().getSettings();
    // The text is gathered in memory and written after the last rollout, so an exception on the
    // way leaves an existing data file as it was.
    std::string out;
    line(out, 0, u"{");
    line(out, 1, u"\"page\": {");
    line(out, 2, u"\"title\": \"Vantor Render Settings\",");
    line(out, 2, u"\"subtitle\": \"Extracted from <strong>Vantor Renderer " + jsonString(Core::getLibVersion()) +
                     u"</strong> for 3ds Max\"");
    line(out, 1, u"},");
    out += '\n';
    line(out, 1, u"\"tabs\": [");
    for (int tab = SCENE_TAB; tab <= SYSTEM_TAB; ++tab) {
        if (tab > SCENE_TAB) {
            out += ',';
        }
        line(out, 2, u"{");
        line(out, 3, u"\"title\": \"" + String(VantorTabDialogObject::TABS[size_t(tab)].name) + u"\",");
        line(out, 3, u"\"rollouts\": [");
        // Commas go between the rollouts written, so that a tab ending in rollouts left out of the export still
        // gives valid JSON.
        bool first = true;
        for (const auto& [id, entry] : dialog.rollouts()) {
            IRollout& rollout = *entry.first;
            if (rollout.tabIndex() != tab || (rollout.flags() & IRollout::NOT_EXPORTED) != 0) {
                continue;
            }
            // The rollout has to be on the shown tab, open and refreshed before the capture, which
            // reads control rectangles and paints the live window.
            dialog.selectTab(tab);
            dialog.setRolloutOpen(id, true);
            rollout.refresh();
            const Capture captured = capture(rollout, settings);
            const String image = u"3dsmax/ui-" + String::fromInt(id) + u".png";
            saveImage(folder / u"img" / image, RgbImageIterator<0>(captured.image), false, ImageFormat::PNG);
            // A rollout that is not sticky ends closed, even if it was open before the export.
            if ((rollout.flags() & IRollout::STICKY) == 0) {
                dialog.setRolloutOpen(id, false);
            }
            if (!first) {
                out += ',';
            }
            first = false;
            line(out, 4, u"{");
            line(out, 5, u"\"title\":\" " + jsonString(rollout.title()) + u"\",");
            line(out, 5, u"\"image\":\"/" + image + u"\",");
            line(out, 5, String(u"\"isExperimental\": ") +
                             ((rollout.flags() & IRollout::EXPERIMENTAL) != 0 ? u"true," : u"false,"));
            line(out, 5, String(u"\"isSticky\": ") + ((rollout.flags() & IRollout::STICKY) != 0 ? u"true," : u"false,"));
            line(out, 5, u"\"tooltips\": [");
            out += captured.entries.asUtf8();
            line(out, 5, u"]");
            line(out, 4, u"}");
        }
        line(out, 3, u"]");
        line(out, 2, u"}");
    }
    line(out, 1, u"]");
    line(out, 0, u"}");
    if (const Expected<void> written = Io::rewriteWholeFile(folder / u"data-3dsmax.json", out); !written) {
        throw Exception(written.error());
    }
}

} // namespace Tulmar::Vantor
