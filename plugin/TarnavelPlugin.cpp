/*
 * Connects a JUCE audio processor to an engine, a list of programs and two pictures. Parameter
 * values from hosts, from TarnavelParameter and from program changes all pass through
 * setParameter. It derives and stores each value in the engine and the current program, and
 * announces the change unless a program is being applied. The constructor registers one parameter
 * object per table entry, finds the pictures folder, restores default.fxb, then applies the
 * current program with its picture files loaded. Picture operations go to the pictures object, and
 * file names from successful loads and saves are recorded in the current program.
 */
#include "TarnavelPlugin.h"

#include "EditorDisplay.h"
#include "EditorFactory.h"
#include "FileLocations.h"
#include "ParameterValue.h"
#include "StateCodec.h"
#include "TarnavelParameter.h"

TarnavelPlugin::TarnavelPlugin()
    : ZorvAudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    for (int i = 0; i < tarnavel::numParameters; ++i)
        addParameter (new TarnavelParameter (*this, i));

    // The folder must be known before readDefaultBank reads default.fxb from it. applyProgram then
    // loads the program's picture files from the same folder.
    picturesFolder = picturesFolderBesideModule();

    tarnavel::state::readDefaultBank (*this, juce::File (picturesFolder));
    applyProgram (currentProgramIndex, ProgramPictures::load);
}

TarnavelPlugin::~TarnavelPlugin() = default;

juce::String TarnavelPlugin::picturesFolderBesideModule()
{
    return tarnavel::picturesFolderFor (findOwnModuleFile()).getFullPathName();
}

bool TarnavelPlugin::hasEditor() const
{
    // VST2 hosts read the editor flag with the plug-in's identity: there the entry refuses effEditOpen instead.
    return wrapperType == wrapperType_VST || tarnavel::displayCanHoldEditor();
}

//==============================================================================
void TarnavelPlugin::prepareToPlay (double sampleRate, int expectedBlockSize)
{
    // A sample rate of zero or less is replaced by 44100, so the engine is not prepared with an
    // unusable rate.
    engine.prepare (sampleRate > 0.0 ? sampleRate : 44100.0, expectedBlockSize);
    hostPrepared (expectedBlockSize);
}

void TarnavelPlugin::releaseResources()
{
    // The order mirrors prepareToPlay, where the engine is prepared before hostPrepared.
    hostReleased();
    engine.release();
}

bool TarnavelPlugin::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Accepts only layouts with no input bus and a stereo main output.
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

    // Output channels beyond the inputs are cleared. With the no-input layout this is every
    // channel, so any channel the engine does not write stays silent.
    for (int channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());

    // The block is begun before its events are handed over, each with its sample offset within the
    // block.
    engine.beginBlock();
    for (const auto message : midi)
        engine.handleMidiMessage (message.samplePosition, message.data, message.numBytes);

    // With fewer than two channels nothing is rendered and the cleared buffer stays silent.
    if (buffer.getNumChannels() >= 2)
        engine.renderBlock (buffer.getWritePointer (0), buffer.getWritePointer (1), buffer.getNumSamples());

    // The MIDI buffer is emptied so that no events pass through as output.
    midi.clear();
}

juce::AudioProcessorEditor* TarnavelPlugin::createEditor() { return createTarnavelEditor (*this); }

//==============================================================================
const juce::String TarnavelPlugin::getParameterName (int index) { return tarnavel::parameterName (index); }

float TarnavelPlugin::getParameter (int index)
{
    // An index outside the table reads 0 instead of reaching the engine.
    return tarnavel::isValidParameterIndex (index) ? engine.parameter (index) : 0.0f;
}

const juce::String TarnavelPlugin::getParameterText (int index)
{
    return tarnavel::isValidParameterIndex (index)
             ? juce::String (tarnavel::parameterText (index, engine.parameter (index)))
             : juce::String();
}

void TarnavelPlugin::setParameter (int index, float newValue)
{
    const auto accepted = tarnavel::acceptedParameterValue (newValue);
    // A rejected value or a bad index leaves everything untouched, the derived value included.
    if (! tarnavel::isValidParameterIndex (index) || ! accepted)
        return;
    const float value = *accepted;

    // The derived value is recomputed even when the value itself is unchanged.
    engine.deriveParameter (index, value);

    const bool changed = ! (value == engine.parameter (index));
    if (changed)
    {
        // The value is written to the current program as well, so selecting that program again
        // restores it.
        programs[(size_t) currentProgramIndex].setValue (index, value);
        engine.storeParameter (index, value);
    }

    // A picture's window follows its start and end values whichever way they are set.
    if (const int picture = tarnavel::windowPictureOfParameter (index); picture >= 0)
        engine.followWindowParameters (picture);

    // While applyProgram runs, per-parameter announcements are suppressed; it announces once at
    // the end.
    if (changed && ! settingProgram.load (std::memory_order_relaxed))
        announceChange();
}

void TarnavelPlugin::setParameterNotifyingHost (int index, float value)
{
    if (auto* parameter = getParameters()[index])
        parameter->setValueNotifyingHost (value);
}

//==============================================================================
void TarnavelPlugin::setCurrentProgram (int index) { applyProgram (index, ProgramPictures::keep); }

void TarnavelPlugin::applyProgram (int index, ProgramPictures pictureFiles)
{
    if (index < 0 || index >= getNumPrograms())
        return;

    // Set before the first setParameter, so that each parameter's change is not announced on its
    // own.
    settingProgram.store (true, std::memory_order_relaxed);
    currentProgramIndex = index;

    auto& program = programs[(size_t) index];
    // Every parameter is set, unchanged ones too, so the derived values and picture windows are
    // recomputed for the whole program.
    for (int i = 0; i < tarnavel::numParameters; ++i)
        setParameter (i, program.value (i));

    // A host selects the program again whenever it likes: only new pictures start a new history.
    if (pictureFiles == ProgramPictures::load)
    {
        pictureHistory.clear();
        loadProgramPictures (program);
    }

    announceChange();
    settingProgram.store (false, std::memory_order_relaxed);
}

const juce::String TarnavelPlugin::getProgramName (int index)
{
    return index >= 0 && index < getNumPrograms() ? programs[(size_t) index].name : juce::String();
}

void TarnavelPlugin::changeProgramName (int, const juce::String& newName)
{
    // The index argument is ignored; the name always goes to the current program.
    programs[(size_t) currentProgramIndex].name = newName;
}

//==============================================================================
void TarnavelPlugin::getStateInformation (juce::MemoryBlock& destData) { tarnavel::state::write (*this, destData); }

void TarnavelPlugin::setStateInformation (const void* data, int sizeInBytes)
{
    pictureHistory.clear(); // a restored state starts a new history
    tarnavel::state::read (*this, data, sizeInBytes);
    changeMessage.deliverPendingOnMessageThread();
}

//==============================================================================
juce::Result TarnavelPlugin::loadPictureFile (int picture, const juce::File& file)
{
    const auto load = pictures.loadPictureFile (picture, file);
    // Only a load that changed the picture records its name and announces. Otherwise the problem
    // is returned as it is.
    if (load.changed)
    {
        recordPictureFileName (picture, file.getFileName());
        announceChange();
    }
    return load.problem;
}

void TarnavelPlugin::loadProgramPictures (const ProgramRecord& program)
{
    const juce::File folder (picturesFolder);
    // Picture 0 takes the program's image1 name and picture 1 takes image2. A name with no file
    // found in the folder leaves that picture as it is.
    for (const auto& [picture, name] : { std::pair (0, program.image1.get()), std::pair (1, program.image2.get()) })
        if (const auto file = tarnavel::findProgramPicture (name, folder))
            loadPictureFile (picture, *file);
}

juce::Result TarnavelPlugin::loadWaveFile (int picture, const juce::File& file)
{
    const auto load = pictures.loadWaveFile (picture, file);
    if (! load.changed)
        return load.problem;

    announceChange();
    // The copy is named after the wave file with ".png" appended, so "kick.wav" gives
    // "kick.wav.png". If the copy fails, the picture has still changed but the program keeps its
    // old name.
    const auto copyName = file.getFileName() + ".png";
    const auto copied = writeWaveCopy (picture, copyName);
    if (copied.wasOk())
        recordPictureFileName (picture, copyName);
    return copied;
}

juce::Result TarnavelPlugin::writeWaveCopy (int picture, const juce::String& name)
{
    auto written = juce::Result::ok();
    // The module's folder is tried first, then the user's. The first successful write returns, and
    // otherwise the last folder's failure is reported.
    for (const auto& folder : { juce::File (picturesFolder), tarnavel::userPicturesFolder() })
    {
        // Only the user's folder is made here. A folder of the copy's name is removed only when it is empty:
        // its contents are not ours to delete.
        if (folder != juce::File (picturesFolder))
            folder.createDirectory();
        const auto copy = folder.getChildFile (name);
        if (copy.isDirectory())
            copy.deleteFile();
        written = pictures.savePictureAsPng (picture, copy);
        if (written.wasOk())
            return written;
    }
    return juce::Result::fail ("was loaded, but its PNG copy " + written.getErrorMessage());
}

juce::Result TarnavelPlugin::savePictureAsPng (int picture, const juce::File& file)
{
    const auto saved = pictures.savePictureAsPng (picture, file);
    if (saved.wasOk())
        recordPictureFileName (picture, file.getFileName());
    return saved;
}

void TarnavelPlugin::flipPicture (int picture, bool vertical)
{
    pictures.changePicture (picture, vertical ? tarnavel::flipVertically : tarnavel::flipHorizontally);
}

void TarnavelPlugin::rotatePicture (int picture, bool clockwise)
{
    pictures.changePicture (picture, [clockwise] (juce::Image& image) { tarnavel::rotate (image, clockwise); });
}

void TarnavelPlugin::restorePicture (int picture, const juce::Image& pixels, juce::Point<int> at,
                                     const std::vector<float>& tables)
{
    // Announces only when restorePicture reports that something changed.
    if (pictures.restorePicture (picture, pixels, at, tables))
        announceChange();
}

void TarnavelPlugin::recordPictureFileName (int picture, const juce::String& name)
{
    // Picture 0 maps to image1; any other index maps to image2.
    auto& program = programs[(size_t) currentProgramIndex];
    (picture == 0 ? program.image1 : program.image2) = name;
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new TarnavelPlugin(); }
