/*
 * Draws pictures into an off-screen 24-bit bitmap and saves them as PNG files.
 */
#include "Screenshots.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <filesystem>
#include <string>

namespace GuiTest {

wxImage renderOffscreen(const wxSize& size, const std::function<void(wxDC&)>& draw) {
    wxBitmap bitmap(size.x, size.y, 24);
    {
        // The inner scope ends the DC, which lets go of the bitmap before it is converted.
        wxMemoryDC memory(bitmap);
        draw(memory);
    }
    return bitmap.ConvertToImage();
}

void saveScreenshot(const wxImage& image, const char* name) {
    // A program at /b/bin/tests saves to /b/test-results/screenshots.
    const std::filesystem::path folder =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "test-results" / "screenshots";
    std::filesystem::create_directories(folder);
    image.SaveFile((folder / (std::string(name) + ".png")).string(), wxBITMAP_TYPE_PNG);
}

} // namespace GuiTest
