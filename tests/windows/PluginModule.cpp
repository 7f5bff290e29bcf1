/*
 * Loads a plug-in module the way a host does and reads what a host can see of it. On Windows the
 * UTF-8 path is widened for LoadLibraryW, VSTPluginMain is looked up, the export name table is
 * walked directly in the mapped image, and the version resource is queried for strings and fixed
 * numbers. Elsewhere dlopen and dlsym find the entry, and the three Windows readers return empty
 * results. Nothing here frees a module, so the entry pointer and the mapped image stay valid after
 * each call. Each function loads again by path and needs no earlier call.
 */
#include "PluginModule.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <cstdio>

namespace checkhost
{
#ifdef _WIN32
namespace
{
std::wstring wide (const std::string& text)
{
    // UTF-8 never yields more UTF-16 units than it has bytes, so one unit per byte plus the
    // terminator always fits the conversion.
    std::wstring result (text.size() + 1, L'\0');
    // A source length of -1 converts the terminator too, so length counts it.
    const auto length = MultiByteToWideChar (CP_UTF8, 0, text.c_str(), -1, result.data(), (int) result.size());
    // Drops the terminator from the count, or leaves an empty string when the conversion fails
    // with 0; for example "a.dll" gives length 6 and five characters.
    result.resize (length > 0 ? (size_t) length - 1 : 0);
    return result;
}

HMODULE loadModule (const std::string& modulePath) { return LoadLibraryW (wide (modulePath).c_str()); }

std::vector<unsigned char> versionResource (const std::string& modulePath)
{
    const auto path = wide (modulePath);
    DWORD handle = 0;
    // A size of zero, when the file or its version resource is missing, gives an empty vector,
    // which the next line returns as is.
    std::vector<unsigned char> data (GetFileVersionInfoSizeW (path.c_str(), &handle));
    if (data.empty() || ! GetFileVersionInfoW (path.c_str(), 0, (DWORD) data.size(), data.data()))
        return {};
    return data;
}
} // namespace

EntryPoint loadEntry (const std::string& modulePath)
{
    const auto module = loadModule (modulePath);
    if (module == nullptr)
    {
        std::fprintf (stderr, "LoadLibrary failed with error %lu\n", GetLastError());
        return nullptr;
    }
    // A missing export makes GetProcAddress return null, so the caller sees null for a failed load
    // and a missing entry alike; the cast through void* turns the FARPROC into the entry type.
    return reinterpret_cast<EntryPoint> (reinterpret_cast<void*> (GetProcAddress (module, "VSTPluginMain")));
}

std::vector<std::string> exportedNames (const std::string& modulePath)
{
    // The export directory of the mapped image: every name in its name table.
    const auto* base = reinterpret_cast<const unsigned char*> (loadModule (modulePath));
    if (base == nullptr)
        return {};

    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*> (base);
    // e_lfanew is the offset of the NT headers from the image base, and the headers are read in
    // their 64-bit layout.
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*> (base + dos->e_lfanew);
    const auto& entry = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (entry.VirtualAddress == 0)
        return {};

    const auto* directory = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*> (base + entry.VirtualAddress);
    // AddressOfNames is the relative address of an array of relative addresses, each pointing to a
    // null-terminated name; in a mapped image they can be added straight to the base.
    const auto* nameOffsets = reinterpret_cast<const DWORD*> (base + directory->AddressOfNames);
    std::vector<std::string> names;
    for (DWORD i = 0; i < directory->NumberOfNames; ++i)
        names.emplace_back (reinterpret_cast<const char*> (base + nameOffsets[i]));

    // Exports by number only have no name; count them as unnamed entries.
    for (auto i = directory->NumberOfNames; i < directory->NumberOfFunctions; ++i)
        names.emplace_back ("(unnamed)");
    return names;
}

std::string versionString (const std::string& modulePath, const char* key)
{
    auto data = versionResource (modulePath);
    if (data.empty())
        return {};

    struct Translation
    {
        WORD language, codePage;
    }* translations = nullptr;
    UINT size = 0;
    // size is the byte length of the translation array; if it is less than one pair, there is no
    // translation to use.
    if (! VerQueryValueW (data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**> (&translations), &size)
        || size < sizeof (Translation))
        return {};

    wchar_t query[128];
    // Only the first translation is used; language 0x0409 with code page 0x04b0 and key
    // "ProductName" gives \StringFileInfo\040904b0\ProductName.
    std::swprintf (query, 128, L"\\StringFileInfo\\%04x%04x\\%hs", translations[0].language, translations[0].codePage,
                   key);
    wchar_t* value = nullptr;
    if (! VerQueryValueW (data.data(), query, reinterpret_cast<void**> (&value), &size) || value == nullptr)
        return {};

    std::string result;
    // Each UTF-16 unit is cut to one char, so only ASCII text comes back unchanged.
    for (; *value != 0; ++value)
        result += (char) *value;
    return result;
}

std::vector<int> fixedVersions (const std::string& modulePath)
{
    auto data = versionResource (modulePath);
    VS_FIXEDFILEINFO* info = nullptr;
    UINT size = 0;
    // The root block "\\" holds the VS_FIXEDFILEINFO.
    if (data.empty() || ! VerQueryValueW (data.data(), L"\\", reinterpret_cast<void**> (&info), &size)
        || info == nullptr)
        return {};

    // HIWORD and LOWORD split each 32-bit half, so dwFileVersionMS 0x00020001 with dwFileVersionLS
    // 0x00010000 gives 2, 1, 1, 0 for the file version.
    return { (int) HIWORD (info->dwFileVersionMS),    (int) LOWORD (info->dwFileVersionMS),
             (int) HIWORD (info->dwFileVersionLS),    (int) LOWORD (info->dwFileVersionLS),
             (int) HIWORD (info->dwProductVersionMS), (int) LOWORD (info->dwProductVersionMS),
             (int) HIWORD (info->dwProductVersionLS), (int) LOWORD (info->dwProductVersionLS) };
}
#else
EntryPoint loadEntry (const std::string& modulePath)
{
    // RTLD_NOW resolves every symbol while loading, so a missing dependency fails here rather than
    // at a later call.
    auto* module = dlopen (modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
    {
        std::fprintf (stderr, "dlopen failed: %s\n", dlerror());
        return nullptr;
    }
    // dlsym gives null when the module has no VSTPluginMain.
    return reinterpret_cast<EntryPoint> (dlsym (module, "VSTPluginMain"));
}

std::vector<std::string> exportedNames (const std::string&) { return {}; }
std::string versionString (const std::string&, const char*) { return {}; }
std::vector<int> fixedVersions (const std::string&) { return {}; }
#endif
} // namespace checkhost
