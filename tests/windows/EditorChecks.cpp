// The editor in a window of the host's own, and the editor asked for where no display can show it.

#include "CheckHost.h"
#include "Checks.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

#include <chrono>
#include <set>

namespace checkhost
{
#ifdef _WIN32
namespace
{
// The size the editor must report and fill; the host window is 40 by 60 larger because
// CreateWindowExW's size includes the frame and title bar, leaving a client area that can hold the
// editor.
constexpr int editorWidth = 600, editorHeight = 380;

// Uses DefWindowProcW, so the host window only paints its white background and does default
// handling; if the class is already registered, RegisterClassW fails and CreateWindowExW uses the
// existing class of that name.
HWND createHostWindow()
{
    WNDCLASSW windowClass {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW (nullptr);
    windowClass.lpszClassName = L"TarnavelCheckHostWindow";
    windowClass.hbrBackground = (HBRUSH) GetStockObject (WHITE_BRUSH);
    RegisterClassW (&windowClass);
    return CreateWindowExW (0, windowClass.lpszClassName, L"Tarnavel check host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20,
                            20, editorWidth + 40, editorHeight + 60, nullptr, nullptr, windowClass.hInstance, nullptr);
}

// Runs the host's message loop for a while and idles the editor, as hosts do.
void runMessages (const Instance& effect, int milliseconds)
{
    // A steady clock is used, so the deadline is unaffected by changes to the wall clock.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);
    while (std::chrono::steady_clock::now() < end)
    {
        MSG message;
        // Drains every pending message for all of this thread's windows before each idle call, so
        // the editor's creation and paint messages get handled.
        while (PeekMessageW (&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage (&message);
            DispatchMessageW (&message);
        }
        effect.dispatch (Vst2::effEditIdle);
        // With 10 ms per round, 2000 ms gives roughly 200 effEditIdle calls, fewer if dispatching
        // takes time.
        Sleep (10);
    }
}

// The window's pixels as 0xRRGGBB, rows from the top.
std::vector<unsigned> capture (HWND window, int width, int height)
{
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof (info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height makes a top-down DIB, so row 0 of the bits is the window's top row.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    // For the editor this is 600 * 380 = 228000 pixels.
    std::vector<unsigned> pixels ((size_t) (width * height));
    auto* windowDC = GetDC (window);
    auto* memoryDC = CreateCompatibleDC (windowDC);
    void* bits = nullptr;
    auto* bitmap = CreateDIBSection (windowDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* previous = SelectObject (memoryDC, bitmap);
    BitBlt (memoryDC, 0, 0, width, height, windowDC, 0, 0, SRCCOPY);
    // GDI may batch drawing, so it must be flushed before the DIB's bits are read directly.
    GdiFlush();
    const auto* source = static_cast<const unsigned*> (bits);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = source[i] & 0xffffff;
    // The previous object is put back before the bitmap is deleted, because a bitmap still
    // selected into a DC should not be deleted.
    SelectObject (memoryDC, previous);
    DeleteObject (bitmap);
    DeleteDC (memoryDC);
    ReleaseDC (window, windowDC);
    return pixels;
}

// A 24-bit BMP file of the capture, for a person to look at.
void writeBitmap (const std::string& path, const std::vector<unsigned>& pixels, int width, int height)
{
    // Each BMP row is padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, rounded to 16;
    // 600 gives 1800, which needs no padding.
    const auto rowBytes = (size_t) ((width * 3 + 3) & ~3);
    // 54 bytes of headers: a 14-byte file header followed by a 40-byte info header. Zero-filled
    // fields leave compression at none.
    std::vector<unsigned char> file (54 + rowBytes * (size_t) height);
    const auto put32 = [&file] (size_t at, unsigned value)
    {
        for (int i = 0; i < 4; ++i)
            file[at + (size_t) i] = (unsigned char) (value >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32 (2, (unsigned) file.size());
    put32 (10, 54);
    put32 (14, 40);
    put32 (18, (unsigned) width);
    // A positive height marks the rows as stored bottom-up.
    put32 (22, (unsigned) height);
    file[26] = 1;
    file[28] = 24;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Because the file is bottom-up, file row y takes capture row height - 1 - y; with
            // height 380, file row 0 holds capture row 379.
            const auto pixel = pixels[(size_t) (x + width * (height - 1 - y))];
            auto* out = &file[54 + rowBytes * (size_t) y + 3 * (size_t) x];
            // BMP stores each pixel as blue, green, red.
            out[0] = (unsigned char) pixel;
            out[1] = (unsigned char) (pixel >> 8);
            out[2] = (unsigned char) (pixel >> 16);
        }
    writeFile (path, file.data(), file.size());
}
} // namespace

bool checkEditor (const std::string& module, const std::string& outFolder)
{
    const Instance effect (module);
    Vst2::ERect* rect = nullptr;
    // The plug-in writes a pointer to its own rect through the pointer argument; rect stays null
    // if it does not answer.
    effect.dispatch (Vst2::effEditGetRect, 0, 0, &rect);
    expect (rect != nullptr && rect->right - rect->left == editorWidth && rect->bottom - rect->top == editorHeight,
            "effEditGetRect gives 600 x 380");

    const auto host = createHostWindow();
    expect (effect.dispatch (Vst2::effEditOpen, 0, 0, host) != 0, "effEditOpen succeeds");
    // Two seconds of messages and idling give the editor time to create and paint its window
    // before it is inspected.
    runMessages (effect, 2000);

    // GW_CHILD returns the host's first child in Z order, which is taken to be the editor.
    const auto editor = GetWindow (host, GW_CHILD);
    expect (editor != nullptr && IsWindowVisible (editor), "the editor is a visible child of the host's window");
    if (editor != nullptr)
    {
        RECT client {};
        GetClientRect (editor, &client);
        expectEqual (client.right - client.left, editorWidth, "editor window width");
        expectEqual (client.bottom - client.top, editorHeight, "editor window height");

        // Captures at the expected size rather than the measured client size; if the two differ,
        // the failed size checks above have already been recorded.
        const auto pixels = capture (editor, editorWidth, editorHeight);
        writeBitmap (outFolder + "/editor.bmp", pixels, editorWidth, editorHeight);
        const auto at = [&pixels] (int x, int y) { return pixels[(size_t) (x + editorWidth * y)]; };

        // The backdrop's upper colour in two corners free of controls, the blend towards grey lower down, and
        // the many colours of the controls and pictures.
        expectEqual (at (5, 5), 0x252846, "backdrop at (5, 5)");
        expectEqual (at (595, 100), 0x252846, "backdrop at (595, 100)");
        // 0xRRGGBB puts blue in the low byte and red in the high byte. Both must exceed the upper
        // backdrop's 0x46 blue and 0x25 red.
        const auto lower = at (5, 300);
        expect ((lower & 0xff) > 0x46 && (lower >> 16) > 0x25, "the backdrop turns lighter below y 224");
        // More than 200 distinct colours in the capture shows the editor has drawn more than its
        // backdrop.
        expect (std::set<unsigned> (pixels.begin(), pixels.end()).size() > 200, "the editor shows its controls");
    }

    effect.dispatch (Vst2::effEditClose);
    // A short run of messages lets the editor's window be destroyed or hidden before the host
    // looks again.
    runMessages (effect, 300);
    const auto left = GetWindow (host, GW_CHILD);
    // Either outcome passes: no child left, or a child that is no longer visible.
    expect (left == nullptr || ! IsWindowVisible (left), "effEditClose removes the editor from the host's window");
    DestroyWindow (host);
    // failures() also includes any failure recorded earlier in the run.
    return failures() == 0;
}

bool checkEditorWithoutDisplay (const std::string& module)
{
    // Without a display the editor cannot show; the host must survive asking for it, and the instance must
    // go on working and close.
    const Instance effect (module);
    const auto host = createHostWindow();
    // The answer is only printed, not checked, because either answer is acceptable here.
    const auto opened = effect.dispatch (Vst2::effEditOpen, 0, 0, host);
    runMessages (effect, 500);
    std::printf ("  effEditOpen answered %lld\n", (long long) opened);
    // Hosts close what they asked to open, whatever the answer was.
    effect.dispatch (Vst2::effEditClose);
    runMessages (effect, 200);
    DestroyWindow (host);
    // The name query answering as usual after open and close shows the instance kept working.
    expectEqual (effect.text (Vst2::effGetEffectName), "Tarnavel", "the effect still answers");
    return failures() == 0;
}
#else
// Off Windows the check records a failure and fails.
bool checkEditor (const std::string&, const std::string&)
{
    expect (false, "the editor check runs on Windows only");
    return false;
}

// Forwards to the failing stub with an empty folder, so this check fails there too.
bool checkEditorWithoutDisplay (const std::string& module) { return checkEditor (module, {}); }
#endif
} // namespace checkhost
