#include "StateCodec.h"

#include "ParameterValue.h"
#include "StateNumbers.h"
#include "StateXml.h"
#include "TarnavelPlugin.h"
#include "image/WholeFile.h"

#include <cstring>

namespace tarnavel::state
{
namespace
{
using NewTables = PictureStore::NewTables;
constexpr auto defaultBankFileName = "default.fxb";
constexpr int rgbKind = 3, argbKind = 4;
constexpr size_t pixelCount = (size_t) PictureStore::pictureSize * PictureStore::pictureSize;
// A state larger than two RGB pictures starts with its picture part.
constexpr size_t pictureStateThreshold = 2 * pixelCount * rgbKind;
constexpr uint32_t xmlMagic = 0x21324356;
constexpr size_t xmlHeaderSize = 8;
const juce::String rootTag { "Tarnavel" };
const juce::String olderRootTag { "MYPLUGINSETTINGS" };

uint32_t readLittleEndian (const uint8_t* bytes) noexcept
{
    return (uint32_t) bytes[0] | (uint32_t) bytes[1] << 8 | (uint32_t) bytes[2] << 16 | (uint32_t) bytes[3] << 24;
}

void appendLittleEndian (juce::MemoryBlock& block, uint32_t value)
{
    const uint8_t bytes[] = { (uint8_t) value, (uint8_t) (value >> 8), (uint8_t) (value >> 16),
                              (uint8_t) (value >> 24) };
    block.append (bytes, sizeof (bytes));
}

int stateKind (const juce::Image& picture) { return picture.getFormat() == juce::Image::ARGB ? argbKind : rgbKind; }

// Rows from the top, pixels from the left, each pixel's bytes as the image holds them in memory.
void appendPixels (juce::MemoryBlock& block, const juce::Image& picture, int kind)
{
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
    const auto rowBytes = (size_t) pixels.width * (size_t) kind;
    for (int y = 0; y < pixels.height; ++y)
    {
        if (pixels.pixelStride == kind)
        {
            block.append (pixels.getLinePointer (y), rowBytes);
            continue;
        }
        for (int x = 0; x < pixels.width; ++x)
            block.append (pixels.getPixelPointer (x, y), (size_t) kind);
    }
}

// Copies kind-3 (blue, green, red) or kind-4 (premultiplied blue, green, red, alpha) pixels into an image
// of the same layout.
void copyPixels (juce::Image& image, const uint8_t* source, int kind)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    const auto rowBytes = (size_t) pixels.width * (size_t) kind;
    for (int y = 0; y < pixels.height; ++y)
        if (pixels.pixelStride == kind)
        {
            std::memcpy (pixels.getLinePointer (y), source, rowBytes);
            source += rowBytes;
        }
        else
            for (int x = 0; x < pixels.width; ++x, source += kind)
                std::memcpy (pixels.getPixelPointer (x, y), source, (size_t) juce::jmin (kind, pixels.pixelStride));
}

// Reads one picture's part at p; false for a bad kind or a part shorter than its kind promises.
bool readPicture (juce::Image& picture, int kind, const uint8_t* data, size_t size, size_t& p)
{
    if (kind != rgbKind && kind != argbKind)
        return false;

    const auto partSize = pixelCount * (size_t) kind;
    if (size - p < partSize)
        return false;

    if (kind == argbKind)
    {
        juce::Image layer (juce::Image::ARGB, PictureStore::pictureSize, PictureStore::pictureSize, false);
        copyPixels (layer, data + p, kind);
        juce::Graphics (picture).drawImageAt (layer, 0, 0);
    }
    else
    {
        copyPixels (picture, data + p, kind);
    }

    p += partSize;
    return true;
}

juce::String stateKey (int index) { return parameterTable[(size_t) index].stateKey; }

// The attribute read as a number, narrowed to float and limited to 0..1; nothing when it is absent or not
// finite, so a nan or inf in a state never reaches the engine.
std::optional<float> readParameterValue (const StateElement& element, const juce::String& name)
{
    const auto* text = element.find (name);
    if (text == nullptr)
        return {};
    return acceptedParameterValue ((float) readStateNumber (text->toStdString()));
}

// The element of the XML block at p, if there is one that parses.
std::optional<StateElement> xmlBlockElement (const uint8_t* bytes, size_t size, size_t p)
{
    if (size - p < xmlHeaderSize || readLittleEndian (bytes + p) != xmlMagic)
        return {};
    const auto storedLength = (int32_t) readLittleEndian (bytes + p + 4);
    if (storedLength <= 0)
        return {};
    const auto available = size - p - xmlHeaderSize;
    return readStateElement (reinterpret_cast<const char*> (bytes + p + xmlHeaderSize),
                             juce::jmin ((size_t) storedLength, available));
}

bool isPictureKind (int kind) { return kind == rgbKind || kind == argbKind; }

void applyStateElement (TarnavelPlugin& plugin, const StateElement& element)
{
    if (element.tag.equalsIgnoreCase (rootTag))
    {
        const auto* name = element.find ("progname");
        plugin.changeProgramName (plugin.getCurrentProgram(), name != nullptr ? *name : juce::String ("Default"));

        for (int i = 0; i < numParameters; ++i)
            plugin.setParameter (
                i, readParameterValue (element, stateKey (i)).value_or (plugin.getEngine().parameter (i)));

        plugin.announceChange();
    }
    else if (element.tag.equalsIgnoreCase (olderRootTag))
    {
        for (int k = 0; k < plugin.getNumPrograms(); ++k)
        {
            auto& program = plugin.getProgram (k);
            const auto prefix = "P" + juce::String (k) + ".";
            for (int i = 0; i < numParameters; ++i)
                if (const auto value = readParameterValue (element, prefix + stateKey (i)))
                    program.setValue (i, *value);

            for (auto [field, attribute] :
                 { std::pair (&program.name, "progname"), std::pair (&program.image1, "image1"),
                   std::pair (&program.image2, "image2") })
                if (const auto* text = element.find (prefix + attribute))
                    *field = *text;
        }
        plugin.applyProgram (0, TarnavelPlugin::ProgramPictures::load);
    }
}
} // namespace

void write (TarnavelPlugin& plugin, juce::MemoryBlock& destData)
{
    const auto& pictures = plugin.getPictures();
    const int kinds[] = { stateKind (pictures.getPicture (0)), stateKind (pictures.getPicture (1)) };
    const uint8_t kindBytes[] = { (uint8_t) kinds[0], (uint8_t) kinds[1] };
    destData.append (kindBytes, sizeof (kindBytes));
    {
        // Never half of a picture that is being published on another thread.
        const juce::ScopedLock writing (pictures.writeLock());
        appendPixels (destData, pictures.getPicture (0), kinds[0]);
        appendPixels (destData, pictures.getPicture (1), kinds[1]);
    }

    const auto& program = plugin.getProgram();
    StateElement element { rootTag, {} };
    element.attributes.reserve (numParameters + 5);
    element.attributes.emplace_back ("pluginVersion", "2");
    element.attributes.emplace_back ("program", juce::String (plugin.getCurrentProgram()));
    element.attributes.emplace_back ("progname", plugin.getProgramName (plugin.getCurrentProgram()));
    for (int i = 0; i < numParameters; ++i)
        element.attributes.emplace_back (stateKey (i),
                                         juce::String (formatStateNumber (plugin.getEngine().parameter (i))));
    element.attributes.emplace_back ("image1", program.image1);
    element.attributes.emplace_back ("image2", program.image2);

    const auto text = writeStateElement (element);
    appendLittleEndian (destData, xmlMagic);
    appendLittleEndian (destData, (uint32_t) text.size());
    destData.append (text.data(), text.size());
    const uint8_t ending[] = { 0, 0 };
    destData.append (ending, sizeof (ending));
}

void read (TarnavelPlugin& plugin, const void* data, int sizeInBytes)
{
    const auto* bytes = static_cast<const uint8_t*> (data);
    const auto size = bytes != nullptr && sizeInBytes > 0 ? (size_t) sizeInBytes : 0;
    size_t p = 0;

    if (size > pictureStateThreshold)
    {
        const int kind1 = bytes[0], kind2 = bytes[1];
        p = 2;
        // Read into copies and published picture by picture, so the audio thread waits only for the copies.
        // A bad kind, or a part shorter than its kind promises, stops everything: nothing further is read and
        // nothing is notified; a first picture already read keeps its new pixels, without new tables.
        auto& pictures = plugin.getPictures();
        const juce::ScopedLock writing (pictures.writeLock());
        auto first = pictures.getPicture (0).createCopy(), second = pictures.getPicture (1).createCopy();
        if (! readPicture (first, kind1, bytes, size, p))
            return;
        if (! readPicture (second, kind2, bytes, size, p))
        {
            pictures.publishPicture (0, first, NewTables::none);
            return;
        }
        pictures.publishPicture (0, first);
        pictures.publishPicture (1, second);
    }

    if (const auto element = xmlBlockElement (bytes, size, p))
        applyStateElement (plugin, *element);
}

juce::File defaultBankFile (const juce::File& folder) { return folder.getChildFile (defaultBankFileName); }

bool holdsState (const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*> (data);
    if (bytes == nullptr)
        return false;

    if (size > pictureStateThreshold)
        return isPictureKind (bytes[0]) && isPictureKind (bytes[1])
            && size - 2 >= pixelCount * (size_t) (bytes[0] + bytes[1]);

    const auto element = xmlBlockElement (bytes, size, 0);
    return element && (element->tag.equalsIgnoreCase (rootTag) || element->tag.equalsIgnoreCase (olderRootTag));
}

juce::Result readStateFile (const juce::File& file, size_t headerSize, juce::MemoryBlock& state)
{
    if (const auto read = readWholeFile (file, maximumStateFileBytes, state); read.failed())
        return read;
    if (state.getSize() < headerSize)
    {
        state.reset();
        return juce::Result::fail ("is shorter than its " + juce::String (headerSize) + "-byte header");
    }
    state.removeSection (0, headerSize);
    return juce::Result::ok();
}

void readDefaultBank (TarnavelPlugin& plugin, const juce::File& folder)
{
    juce::MemoryBlock state;
    if (readStateFile (defaultBankFile (folder), bankHeaderSize, state).wasOk())
        read (plugin, state.getData(), (int) state.getSize());
}

juce::MemoryBlock bankFile (TarnavelPlugin& plugin)
{
    juce::MemoryBlock state;
    write (plugin, state);

    // The header's numbers are big-endian: magic, size of what follows, bank magic with an opaque chunk,
    // bank format 2, the plug-in's code and version, the programs, the current one, reserved bytes, the chunk size.
    juce::MemoryOutputStream bank;
    const auto fourChars = [&bank] (const char* text) { bank.write (text, 4); };
    fourChars ("CcnK");
    bank.writeIntBigEndian ((int) (bankHeaderSize - 8 + state.getSize()));
    fourChars ("FBCh");
    bank.writeIntBigEndian (2);
    bank.writeIntBigEndian (JucePlugin_PluginCode);
    bank.writeIntBigEndian (JucePlugin_VersionCode);
    bank.writeIntBigEndian (plugin.getNumPrograms());
    bank.writeIntBigEndian (plugin.getCurrentProgram());
    bank.writeRepeatedByte (0, 124);
    bank.writeIntBigEndian ((int) state.getSize());
    jassert (bank.getDataSize() == bankHeaderSize);
    bank << state;
    return bank.getMemoryBlock();
}
} // namespace tarnavel::state
