#include "TarnavelPlugin.h"

#include "TarnavelParameter.h"
#include "editor/TarnavelEditor.h"
#include "image/PictureConversion.h"

#include <cstring>
#include <limits>

namespace
{
constexpr auto defaultStateFileName = "default.fxb";
constexpr auto picturesFolderName = "TVLImages";
constexpr size_t bankHeaderSize = 160;
const juce::Colour startGrey { 0xff7f7f7f };

juce::Image makeGreyPicture()
{
    juce::Image picture (juce::Image::RGB, TarnavelPlugin::pictureSize, TarnavelPlugin::pictureSize, true);
    juce::Graphics (picture).fillAll (startGrey);
    return picture;
}
} // namespace

TarnavelPlugin::TarnavelPlugin()
    : ZorvAudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    for (int i = 0; i < tarnavel::numParameters; ++i)
        addParameter (new TarnavelParameter (*this, i));

    picturesFolder = pluginFolder.getFullPathName() + juce::File::getSeparatorString() + picturesFolderName;
    picture1 = makeGreyPicture();
    picture2 = makeGreyPicture();

    applyDefaultStateFile();
    setCurrentProgram (currentProgramIndex);
}

TarnavelPlugin::~TarnavelPlugin() = default;

void TarnavelPlugin::applyDefaultStateFile()
{
    const juce::File file (picturesFolder + juce::File::getSeparatorString() + defaultStateFileName);
    // The state reader takes an int size: a file too large for one is ignored, and not read at all.
    constexpr auto largestState = (size_t) std::numeric_limits<int>::max();
    if (! file.exists() || file.getSize() > (juce::int64) (bankHeaderSize + largestState))
        return;

    juce::MemoryBlock data;
    if (! file.loadFileAsData (data) || data.getSize() > bankHeaderSize + largestState)
        return;

    const auto size = data.getSize() > bankHeaderSize ? data.getSize() - bankHeaderSize : 0;
    setStateInformation (static_cast<const char*> (data.getData()) + (size > 0 ? bankHeaderSize : 0), (int) size);
}

//==============================================================================
void TarnavelPlugin::prepareToPlay (double sampleRate, int expectedBlockSize)
{
    engine.prepare (sampleRate > 0.0 ? sampleRate : 44100.0, expectedBlockSize);
    hostPrepared (expectedBlockSize);
}

void TarnavelPlugin::releaseResources()
{
    hostReleased();
    engine.release();
}

bool TarnavelPlugin::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.inputBuses.isEmpty() && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void TarnavelPlugin::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Suspended, or not yet prepared: the host gets silence, and the block's events are dropped.
    if (! isPrepared())
    {
        buffer.clear();
        midi.clear();
        return;
    }

    for (int channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());

    engine.beginBlock();
    for (const auto message : midi)
        engine.handleMidiMessage (message.samplePosition, message.data, message.numBytes);

    if (buffer.getNumChannels() >= 2)
        engine.renderBlock (buffer.getWritePointer (0), buffer.getWritePointer (1), buffer.getNumSamples());

    midi.clear();
}

juce::AudioProcessorEditor* TarnavelPlugin::createEditor()
{
    return new TarnavelEditor (*this);
}

//==============================================================================
const juce::String TarnavelPlugin::getParameterName (int index)
{
    return tarnavel::parameterName (index);
}

float TarnavelPlugin::getParameter (int index)
{
    return tarnavel::isValidParameterIndex (index) ? engine.parameter (index) : 0.0f;
}

const juce::String TarnavelPlugin::getParameterText (int index)
{
    return tarnavel::isValidParameterIndex (index) ? juce::String (tarnavel::parameterText (index, engine.parameter (index)))
                                                   : juce::String();
}

void TarnavelPlugin::setParameter (int index, float value)
{
    if (! tarnavel::isValidParameterIndex (index))
        return;

    // The derived value is recomputed even when the value itself is unchanged.
    engine.deriveParameter (index, value);

    const bool changed = ! (value == engine.parameter (index));
    if (changed)
    {
        programs[(size_t) currentProgramIndex].setValue (index, value);
        engine.storeParameter (index, value);
    }

    // A picture's window follows its start and end values whichever way they are set.
    if (const int picture = tarnavel::windowPictureOfParameter (index); picture >= 0)
        engine.followWindowParameters (picture);

    if (changed && ! settingProgram.load (std::memory_order_relaxed))
        parameterChangeMessage.send();
}

void TarnavelPlugin::setParameterNotifyingHost (int index, float value)
{
    if (auto* parameter = getParameters()[index])
        parameter->setValueNotifyingHost (value);
}

//==============================================================================
void TarnavelPlugin::setCurrentProgram (int index)
{
    if (index < 0 || index >= getNumPrograms())
        return;

    pictureHistory.clear();
    settingProgram.store (true, std::memory_order_relaxed);
    currentProgramIndex = index;

    auto& program = programs[(size_t) index];
    for (int i = 0; i < tarnavel::numParameters; ++i)
        setParameter (i, program.value (i));

    const auto separator = juce::File::getSeparatorString();
    loadPictureFile (0, juce::File (picturesFolder + separator + program.image1));
    loadPictureFile (1, juce::File (picturesFolder + separator + program.image2));

    sendChangeMessage();
    settingProgram.store (false, std::memory_order_relaxed);
}

const juce::String TarnavelPlugin::getProgramName (int index)
{
    return index >= 0 && index < getNumPrograms() ? programs[(size_t) index].name : juce::String();
}

void TarnavelPlugin::changeProgramName (int, const juce::String& newName)
{
    programs[(size_t) currentProgramIndex].name = newName;
}

//==============================================================================
void TarnavelPlugin::convertPicture (int picture)
{
    const juce::ScopedLock writing (pictureWriteLock);
    const auto convertOne = [this] (int k)
    {
        const juce::Image::BitmapData pixels (getPicture (k), juce::Image::BitmapData::readOnly);
        tarnavel::convertPixels (pixels.data, pixels.lineStride, pixels.pixelStride, engine.pictureTables (k));
        tablesFollowPixels[k] = true;
    };

    if (picture == 0 || picture == -1)
        convertOne (0);
    if (picture == 1 || picture == -1)
        convertOne (1);
}

void TarnavelPlugin::convertPictureRegion (int picture, juce::Rectangle<int> area)
{
    if (picture != 0 && picture != 1)
        return;

    const juce::ScopedLock writing (pictureWriteLock);
    if (! tablesFollowPixels[picture])
        area = getPicture (picture).getBounds();
    const juce::Image::BitmapData pixels (getPicture (picture), juce::Image::BitmapData::readOnly);
    tarnavel::convertPixelRegion (pixels.data, pixels.lineStride, pixels.pixelStride, engine.pictureTables (picture),
                                  area.getX(), area.getY(), area.getRight(), area.getBottom());
    tablesFollowPixels[picture] = true;
}

void TarnavelPlugin::changePicture (int picture, const std::function<void (juce::Image&)>& change)
{
    if (picture != 0 && picture != 1)
        return;

    const juce::ScopedLock writing (pictureWriteLock);
    auto copy = getPicture (picture).createCopy();
    change (copy);
    publishPicture (picture, copy);
}

void TarnavelPlugin::publishPicture (int picture, const juce::Image& pixels, NewTables tables)
{
    auto shared = getPicture (picture);
    // In the shared picture's own layout, so that publishing is a plain copy of rows.
    const auto source = pixels.getFormat() == shared.getFormat() ? pixels : pixels.convertedToFormat (shared.getFormat());
    if (source.getBounds() != shared.getBounds())
        return;

    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
    if (tables == NewTables::fromPixels)
        tarnavel::convertPixels (from.data, from.lineStride, from.pixelStride, engine.spareTables (picture));

    // The audio thread never reads pixels: they are copied without the callback lock.
    {
        const juce::Image::BitmapData to (shared, juce::Image::BitmapData::writeOnly);
        const auto rowBytes = (size_t) to.width * (size_t) to.pixelStride;
        for (int y = 0; y < to.height; ++y)
            std::memcpy (to.getLinePointer (y), from.getLinePointer (y), rowBytes);
    }

    // The tables it reads change in one step, between two blocks.
    if (tables != NewTables::none)
    {
        const juce::ScopedLock publishing (getCallbackLock());
        engine.publishSpareTables (picture);
    }
    tablesFollowPixels[picture] = tables == NewTables::fromPixels;
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TarnavelPlugin();
}
