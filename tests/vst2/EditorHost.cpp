// A host with X11 windows of its own. It runs one script of editor steps against the built module, then
// unloads the module and ends, so that whoever starts it sees its exit status and everything it printed,
// the framework's assertions and the sanitizers' leak reports included.
//
//     tarnavel_vst2_editor_host "create:a show:a hide:a close:a"
//
// Steps, each on a named instance: create (entry point and effOpen, with a host window of its own), show
// (effEditGetRect, effEditOpen into the host window, then idle until the editor is drawn there), show2x (the
// same with a saved zoom of 200 %), zoomin (a click on the backdrop and Ctrl and +, through xdotool; then idle
// until the plug-in asks for the next zoom step's size, and the editor fills the host window resized to it),
// hide (effEditClose, then idle until the host window is empty again), close (effClose).

#include "ScriptedHost.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace vsthost;

namespace
{
constexpr int editorWidth = 600, editorHeight = 380;
// The editor's zoom steps, in percent.
constexpr int zoomSteps[] = { 100, 125, 150, 175, 200, 250, 300 };
// A backdrop pixel of the editor, at (4, 150): the dark blue panel beside the pictures.
constexpr unsigned long backdropSample = 0x252846;
// Waits far longer than the editor needs even in a sanitizer build; a hang ends the process (SIGALRM).
constexpr auto patience = std::chrono::seconds (20);
constexpr unsigned watchdogSeconds = 120;

[[noreturn]] void fail (const std::string& what) { throw std::runtime_error (what); }

// The X error handler is one for the whole process, so it also hears the errors of the plug-in's own
// connection: each is printed, and any makes the run fail.
int xErrors = 0;

int recordXError (Display* display, XErrorEvent* event)
{
    char text[128] = {};
    XGetErrorText (display, event->error_code, text, sizeof (text));
    std::fprintf (stderr, "X error: %s, request %d.%d, resource 0x%lx\n", text, event->request_code, event->minor_code,
                  event->resourceid);
    ++xErrors;
    return 0;
}

unsigned long channel (unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;

    while ((mask & 1) == 0)
    {
        mask >>= 1;
        pixel >>= 1;
    }

    return ((pixel & mask) * 255) / mask;
}

class HostWindow
{
public:
    explicit HostWindow (Display* d) : display (d)
    {
        const auto screen = DefaultScreen (display);
        // White, so that a window the editor never drew on cannot pass for the editor's backdrop.
        window = XCreateSimpleWindow (display, RootWindow (display, screen), 0, 0, editorWidth, editorHeight, 0,
                                      BlackPixel (display, screen), WhitePixel (display, screen));
        XSelectInput (display, window, StructureNotifyMask | SubstructureNotifyMask | ExposureMask);
        // Like any host's top-level window.
        Atom closeProtocol = XInternAtom (display, "WM_DELETE_WINDOW", False);
        XSetWMProtocols (display, window, &closeProtocol, 1);
        XMapWindow (display, window);
        XSync (display, False);
    }

    ~HostWindow()
    {
        XDestroyWindow (display, window);
        XSync (display, False);
    }

    HostWindow (const HostWindow&) = delete;
    HostWindow& operator= (const HostWindow&) = delete;

    Window handle() const noexcept { return window; }

    void resize (int width, int height) const
    {
        XResizeWindow (display, window, (unsigned) width, (unsigned) height);
        XSync (display, False);
    }

    // Host windows share one place on the screen; the one on top is the one whose pixels can be read back.
    void raise() const
    {
        XRaiseWindow (display, window);
        XSync (display, False);
    }

    std::vector<Window> children() const
    {
        Window root = 0, parent = 0, *list = nullptr;
        unsigned count = 0;
        std::vector<Window> result;

        if (XQueryTree (display, window, &root, &parent, &list, &count) != 0 && list != nullptr)
        {
            result.assign (list, list + count);
            XFree (list);
        }

        return result;
    }

    // True once the host window holds exactly one viewable child of the given size with the editor's
    // backdrop drawn into it (at its design position, scaled as the editor is).
    bool showsEditor (int width, int height) const
    {
        const auto inside = children();

        if (inside.size() != 1)
            return false;

        XWindowAttributes attributes {};
        if (XGetWindowAttributes (display, inside[0], &attributes) == 0 || attributes.map_state != IsViewable
            || attributes.width != width || attributes.height != height)
            return false;

        return colourAt (inside[0], 4 * width / editorWidth, 150 * height / editorHeight) == backdropSample;
    }

    // 0xRRGGBB of one pixel of a window, or 0xff000000 when it cannot be read.
    unsigned long colourAt (Window inside, int x, int y) const
    {
        auto* image = XGetImage (display, inside, x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr)
            return 0xff000000;

        const auto pixel = XGetPixel (image, 0, 0);
        const auto rgb = (channel (pixel, image->red_mask) << 16) | (channel (pixel, image->green_mask) << 8)
                       | channel (pixel, image->blue_mask);
        XDestroyImage (image);
        return rgb;
    }

    std::string describe() const
    {
        std::ostringstream text;
        text << children().size() << " child window(s)";

        for (const auto child : children())
        {
            XWindowAttributes attributes {};
            XGetWindowAttributes (display, child, &attributes);
            text << "; " << attributes.width << " x " << attributes.height << " at " << attributes.x << ", "
                 << attributes.y << (attributes.map_state == IsViewable ? ", viewable" : ", not viewable")
                 << ", colour at 4, 150: " << std::hex << colourAt (child, 4, 150) << std::dec;
        }

        return text.str();
    }

private:
    Display* display;
    Window window = 0;
};

struct HostedInstance
{
    std::unique_ptr<HostWindow> window;
    std::unique_ptr<Instance> effect;
    bool editorOpen = false;
    int zoomPercent = 100;
};

class EditorHost
{
public:
    EditorHost() : display ((XInitThreads(), XSetErrorHandler (recordXError), XOpenDisplay (nullptr)))
    {
        if (display == nullptr)
            fail ("no X display (run under xvfb-run)");

        // A desktop's window manager creates these; the framework only looks them up and asks windows for
        // them, so on a bare X server each lookup would end in an error that is the server's, not ours.
        for (const auto* name :
             { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE", "WM_STATE",
               "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
            XInternAtom (display, name, False);
        XSync (display, False);
    }

    ~EditorHost()
    {
        instances.clear();
        XCloseDisplay (display);
    }

    EditorHost (const EditorHost&) = delete;
    EditorHost& operator= (const EditorHost&) = delete;

    void run (const std::string& verb, const std::string& name)
    {
        std::printf ("%s %s\n", verb.c_str(), name.c_str());
        std::fflush (stdout);

        if (verb == "create")
            create (name);
        else if (verb == "show")
            show (find (name), 100);
        else if (verb == "show2x")
            show (find (name), 200);
        else if (verb == "zoomin")
            zoomIn (find (name));
        else if (verb == "hide")
            hide (find (name));
        else if (verb == "close")
            find (name).effect.reset();
        else
            fail ("unknown step " + verb);
    }

    // The effects still open are closed here, as a host does when it quits.
    void closeAll()
    {
        for (auto& [name, instance] : instances)
            instance.effect.reset();
    }

private:
    HostedInstance& find (const std::string& name)
    {
        const auto found = instances.find (name);
        if (found == instances.end() || found->second.effect == nullptr)
            fail ("no open instance " + name);
        return found->second;
    }

    void create (const std::string& name)
    {
        auto& instance = instances[name];
        instance.window = std::make_unique<HostWindow> (display);
        instance.effect = std::make_unique<Instance>();

        if (instance.effect->get() == nullptr)
            fail ("the entry point gave no effect");

        instance.effect->dispatch (Vst2::effOpen);

        if ((instance.effect->get()->flags & Vst2::effFlagsHasEditor) == 0)
            fail ("no editor flag after effOpen");
    }

    void show (HostedInstance& instance, int zoomPercent)
    {
        const auto width = editorWidth * zoomPercent / 100, height = editorHeight * zoomPercent / 100;
        Vst2::ERect* rect = nullptr;
        if (instance.effect->dispatch (Vst2::effEditGetRect, 0, 0, &rect) == 0 || rect == nullptr)
            fail ("effEditGetRect gave no rectangle");
        if (rect->left != 0 || rect->top != 0 || rect->right != width || rect->bottom != height)
            fail ("effEditGetRect gave " + std::to_string (rect->right - rect->left) + " x "
                  + std::to_string (rect->bottom - rect->top));

        // As hosts do, the window takes the editor's size before the editor opens in it.
        instance.window->resize (width, height);
        instance.window->raise();
        instance.zoomPercent = zoomPercent;

        if (instance.effect->dispatch (Vst2::effEditOpen, 0, 0, reinterpret_cast<void*> (instance.window->handle()))
            != 1)
            fail ("effEditOpen refused the host window");

        instance.editorOpen = true;
        idleUntil ([&] { return instance.window->showsEditor (width, height); }, "the editor drawn in the host window",
                   instance);
    }

    void zoomIn (HostedInstance& instance)
    {
        const auto step = std::find (std::begin (zoomSteps), std::end (zoomSteps), instance.zoomPercent);
        if (step == std::end (zoomSteps) || step + 1 == std::end (zoomSteps))
            fail ("no zoom step above " + std::to_string (instance.zoomPercent) + " %");
        const auto width = editorWidth * step[1] / 100, height = editorHeight * step[1] / 100;

        const auto inside = instance.window->children();
        if (inside.size() != 1)
            fail ("no editor window to type into");
        // The click gives the editor the keyboard focus; the pointer stays over it, where a bare X server sends
        // the keys.
        const auto command = "xdotool mousemove --sync --window " + std::to_string (inside[0]) + " "
                           + std::to_string (4 * instance.zoomPercent / 100) + " "
                           + std::to_string (150 * instance.zoomPercent / 100) + " click 1 sleep 0.2 key ctrl+plus";
        if (std::system (command.c_str()) != 0)
            fail ("xdotool failed: " + command);

        const auto requested = [&]
        {
            const std::scoped_lock lock (scriptLock());
            return ! script().sizeRequests.empty() && script().sizeRequests.back() == std::pair (width, height);
        };
        idleUntil (requested, "a request for " + std::to_string (width) + " x " + std::to_string (height), instance);
        instance.window->resize (width, height);
        instance.zoomPercent = step[1];
        idleUntil ([&] { return instance.window->showsEditor (width, height); }, "the editor drawn at its new size",
                   instance);
    }

    void hide (HostedInstance& instance)
    {
        instance.effect->dispatch (Vst2::effEditClose);
        instance.editorOpen = false;
        idleUntil ([&] { return instance.window->children().empty(); }, "an empty host window", instance);
    }

    // Idles every open editor and drains the host's own X events, as a host's event loop does.
    void idleUntil (const std::function<bool()>& condition, const std::string& what, const HostedInstance& instance)
    {
        const auto deadline = std::chrono::steady_clock::now() + patience;

        for (;;)
        {
            for (auto& [name, other] : instances)
                if (other.editorOpen)
                    other.effect->dispatch (Vst2::effEditIdle);

            while (XPending (display) > 0)
            {
                XEvent event;
                XNextEvent (display, &event);
            }

            if (condition())
                return;

            if (std::chrono::steady_clock::now() > deadline)
                fail ("waited in vain for " + what + ": " + instance.window->describe());

            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
    }

    Display* display;
    std::map<std::string, HostedInstance> instances;
};

void runScript (const std::string& steps)
{
    EditorHost host;
    std::istringstream words (steps);

    for (std::string step; words >> step;)
    {
        const auto colon = step.find (':');
        if (colon == std::string::npos)
            fail ("a step needs an instance name: " + step);

        host.run (step.substr (0, colon), step.substr (colon + 1));
    }

    host.closeAll();
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s \"create:a show:a hide:a close:a\"\n", argv[0]);
        return 2;
    }

    alarm (watchdogSeconds);

    try
    {
        runScript (argv[1]);

        if (! unloadModule (builtModulePath()))
            fail ("the module stayed loaded after dlclose");

        if (xErrors > 0)
            fail (std::to_string (xErrors) + " X error(s)");
    }
    catch (const std::exception& error)
    {
        std::fprintf (stderr, "FAILED: %s\n", error.what());
        return 1;
    }

    std::printf ("done\n");
    return 0;
}
