// What a host sees of the module before it plays a note: the entry, identity, capabilities and parameters.

#include "CheckHost.h"
#include "Checks.h"
#include "tests/support/CanDoAnswers.h"

#include <cstring>
#include <utility>
#include <vector>

namespace checkhost
{
namespace
{
// A float's bits, which print alike everywhere.
unsigned bitsOf (float value)
{
    // memcpy copies the float's bits without breaking aliasing rules.
    unsigned bits = 0;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

// Packs four characters with the first in the top byte: "ABCD" gives 0x41424344.
constexpr Vst2::VstInt32 fourCharCode (const char (&code)[5])
{
    return (Vst2::VstInt32) ((unsigned) code[0] << 24 | (unsigned) code[1] << 16 | (unsigned) code[2] << 8
                             | (unsigned) code[3]);
}
} // namespace

bool checkIdentity (const std::string& module)
{
    const auto entry = loadEntry (module);
    expect (entry != nullptr, "the module exports VSTPluginMain");
    if (entry == nullptr)
        return false;

    // A host reporting version 0 must get no effect; the version is restored to 2400 before the
    // instance is made, or that instance would be refused too.
    hostAnswers().version = 0;
    expect (entry (&audioMaster) == nullptr, "a host that answers version 0 gets no effect");
    hostAnswers().version = 2400;

    const Instance effect (module);
    expect ((bool) effect, "VSTPluginMain gives an effect");
    if (! effect)
        return false;

    expectEqual (effect->magic, Vst2::kEffectMagic, "magic");
    expectEqual (effect->numInputs, 0, "inputs");
    expectEqual (effect->numOutputs, 2, "outputs");
    expectEqual (effect->numParams, 49, "parameters");
    expectEqual (effect->numPrograms, 1, "programs");
    expectEqual (effect->initialDelay, 0, "initial delay");
    expectEqual (effect->uniqueID, fourCharCode ("TVLz"), "unique code");
    expectEqual (effect->version, 0x20101, "version");
    // Compared under a mask, so the effect may set other flags besides these.
    const auto required = Vst2::effFlagsCanReplacing | Vst2::effFlagsProgramChunks | Vst2::effFlagsIsSynth
                        | Vst2::effFlagsHasEditor;
    expectEqual (effect->flags & required, required, "flags set");
    expectEqual (effect->flags & Vst2::effFlagsNoSoundInStop, 0, "no-sound-in-stop flag");

    expectEqual (effect.text (Vst2::effGetEffectName), "Tarnavel", "effect name");
    expectEqual (effect.text (Vst2::effGetProductString), "Tarnavel", "product");
    expectEqual (effect.text (Vst2::effGetVendorString), "Zorvworks", "vendor");
    expectEqual (effect.dispatch (Vst2::effGetVendorVersion), 0x20101, "vendor version");
    expectEqual (effect.dispatch (Vst2::effGetPlugCategory), Vst2::kPlugCategSynth, "category");
    expectEqual (effect.dispatch (Vst2::effGetVstVersion), 2400, "interface version");
    expectEqual (effect.text (Vst2::effGetProgramName), "Default", "program name");
    return failures() == 0;
}

bool checkModuleFile (const std::string& module)
{
    const auto names = exportedNames (module);
    // Exports are printed whether or not the check passes, to show what the module does export.
    expect (names.size() == 1 && names.front() == "VSTPluginMain", "the only export is VSTPluginMain");
    for (const auto& name : names)
        std::printf ("  export: %s\n", name.c_str());

    const struct
    {
        const char* key;
        const char* value;
    } strings[] = { { "CompanyName", "Zorvworks" },
                    { "FileDescription", "Tarnavel" },
                    { "ProductName", "Tarnavel" },
                    { "FileVersion", "2.1.1" },
                    { "ProductVersion", "2.1.1" } };
    for (const auto& row : strings)
        expectEqual (versionString (module, row.key), row.value, std::string ("version resource ") + row.key);

    const auto fixed = fixedVersions (module);
    // File version's four parts followed by product version's four.
    expect (fixed == std::vector<int> { 2, 1, 1, 0, 2, 1, 1, 0 }, "fixed file and product versions 2.1.1.0");
    return failures() == 0;
}

bool checkNoEditorName (const std::string& module)
{
    // Uses the raw entry rather than an Instance so the flags can be read before effOpen.
    const auto entry = loadEntry (module);
    auto* effect = entry != nullptr ? entry (&audioMaster) : nullptr;
    expect (effect != nullptr, "VSTPluginMain gives an effect");
    if (effect == nullptr)
        return false;

    expectEqual (effect->flags & Vst2::effFlagsHasEditor, 0,
                 "editor flag of a module named ...noGUI... before effOpen");
    effect->dispatcher (effect, Vst2::effOpen, 0, 0, nullptr, 0.0f);
    expectEqual (effect->flags & Vst2::effFlagsHasEditor, Vst2::effFlagsHasEditor, "editor flag after effOpen");
    effect->dispatcher (effect, Vst2::effClose, 0, 0, nullptr, 0.0f);
    return failures() == 0;
}

bool checkPicturesFolder (const std::string& module, const std::string& expected)
{
    // The default program loads rampup.png from TVLImages beside the module: its first row rises from 0 to 15
    // (a ramp over sixteen rows); without the folder picture 1 stays grey. The chunk holds blue, green, red.
    const Instance effect (module);
    const auto chunk = effect.chunk();
    // Byte 0 gives the bytes per pixel of picture 1; pixel data begins after 2 header bytes.
    expect (chunk.size() > 2 + 3 * 256 && chunk[0] == 3, "the chunk starts with picture 1 in three bytes per pixel");
    if (failures() != 0)
        return false;

    for (int x = 0; x < 256; ++x)
    {
        // The ramp rises over 4096 pixels, so in the first 256 the level goes from 0 to 255 * 255
        // / 4095 = 15 with integer division; for example, x = 17 gives 4335 / 4095 = 1. Grey is
        // 127 in every channel.
        const int level = expected == "ramp" ? x * 255 / 4095 : 127;
        const auto* pixel = &chunk[2 + 3 * (size_t) x];
        if (pixel[0] != level || pixel[1] != level || pixel[2] != level)
        {
            expect (false, "pixel " + std::to_string (x) + " of the first row is " + std::to_string (pixel[2])
                               + ", expected " + std::to_string (level) + " (" + expected + ")");
            // Stops at the first wrong pixel, so a bad row reports once.
            break;
        }
    }
    return failures() == 0;
}

bool checkNamedPicture (const std::string& module, const std::string& name)
{
    // A state in the older form names its pictures, which load from TVLImages: a picture under that name (a
    // copy of sine.png) loads as sine.png does, over the default program's ramp.
    const auto firstPictureNamed = [&module] (const std::string& file)
    {
        const Instance effect (module);
        // Names the same file for both pictures; P0 is the default program.
        std::string xml = "<MYPLUGINSETTINGS P0.image1=\"" + file + "\" P0.image2=\"" + file + "\"/>";
        // The older state form: a "VC2!" tag, the XML's length in four little-endian bytes, the
        // XML and two zero bytes.
        std::vector<unsigned char> block { 'V', 'C', '2', '!' };
        for (int shift = 0; shift < 32; shift += 8)
            block.push_back ((unsigned char) (xml.size() >> shift));
        block.insert (block.end(), xml.begin(), xml.end());
        block.insert (block.end(), { 0, 0 });
        // Picture 1 as the default program loads it, taken before the state is set.
        const auto ramp = effect.chunk();
        effect.setChunk (block);
        const auto chunk = effect.chunk();
        // 2 header bytes plus 256 * 256 pixels of three bytes each hold all of picture 1.
        expect (chunk.size() > 2 + 3 * 65536 && ramp.size() > 2 + 3 * 65536, "the chunks hold picture 1");
        // Only picture 1's bytes are kept, so the rest of the state does not affect the
        // comparisons.
        return std::make_pair (std::vector<unsigned char> (ramp.begin(), ramp.begin() + 2 + 3 * 65536),
                               std::vector<unsigned char> (chunk.begin(), chunk.begin() + 2 + 3 * 65536));
    };

    const auto [ramp, named] = firstPictureNamed (name);
    const auto sine = firstPictureNamed ("sine.png").second;
    if (failures() != 0)
        return false;
    // If sine.png left picture 1 unchanged, the equality below would prove nothing.
    expect (sine != ramp, "sine.png changes picture 1");
    expect (named == sine, "the picture named \"" + name + "\" loads as sine.png");
    return failures() == 0;
}

bool checkCanDo (const std::string& module)
{
    const Instance effect (module);
    for (const auto& row : candoanswers::rows)
    {
        // The dispatcher takes a writable pointer, so each question is copied into a zeroed
        // buffer.
        char text[64] = {};
        std::strcpy (text, row.text);
        expectEqual (effect.dispatch (Vst2::effCanDo, 0, 0, text), (Vst2::VstIntPtr) row.answer,
                     std::string ("canDo \"") + row.text + '"');
    }
    return failures() == 0;
}

bool checkParameters (const std::string& module, const std::string& outFolder)
{
    const Instance effect (module);
    const struct
    {
        int index;
        const char* name;
    } names[] = { { 0, "Osc1Attack" },    { 12, "PBRange" }, { 18, "Channel" }, { 30, "LumBitwiseAND" },
                  { 38, "Osc3Waveform" }, { 39, "" },        { 44, "" },        { 48, "Stereo" } };
    for (const auto& row : names)
        expectEqual (effect.text (Vst2::effGetParamName, row.index), row.name,
                     "name of parameter " + std::to_string (row.index));

    const struct
    {
        float value;
        const char* text;
    } channelTexts[] = { { 0.0f, "Any" }, { 0.03f, "Any" }, { 1.0f / 16.0f, "1" }, { 0.5f, "8" }, { 1.0f, "16" } };
    for (const auto& row : channelTexts)
    {
        effect->setParameter (effect.get(), 18, row.value);
        expectEqual (effect.text (Vst2::effGetParamDisplay, 18), row.text,
                     "channel text at " + std::to_string (row.value));
    }
    // Channel is set back to 0 before the listing, so its first column shows 0 rather than the
    // last value tried.
    effect->setParameter (effect.get(), 18, 0.0f);
    expectEqual (effect.text (Vst2::effGetParamDisplay, 5), "", "text of parameter 5");

    // Every name, value and text at the defaults and after a change: the same lines on every system.
    std::string listing;
    for (int index = 0; index < 49; ++index)
    {
        char line[256];
        const auto before = effect->getParameter (effect.get(), index);
        const auto beforeText = effect.text (Vst2::effGetParamDisplay, index);
        // Changes are not undone, so each row is taken with the parameters before it already at
        // 0.37.
        effect->setParameter (effect.get(), index, 0.37f);
        // Values are printed as their bits in hex, so they do not depend on how a system rounds
        // decimals.
        std::snprintf (line, sizeof (line), "%d\t%s\t%08x\t%s\t%08x\t%s\t%s\n", index,
                       effect.text (Vst2::effGetParamName, index).c_str(), bitsOf (before), beforeText.c_str(),
                       bitsOf (effect->getParameter (effect.get(), index)),
                       effect.text (Vst2::effGetParamDisplay, index).c_str(),
                       effect.text (Vst2::effGetParamLabel, index).c_str());
        listing += line;
    }
    expect (writeFile (outFolder + "/parameters.txt", listing.data(), listing.size()), "parameters.txt written");
    return failures() == 0;
}
} // namespace checkhost
