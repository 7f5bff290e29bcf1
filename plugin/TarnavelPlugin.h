#pragma once

#include "AnyThreadChangeMessage.h"
#include "PictureHistory.h"
#include "ProgramRecord.h"
#include "ZorvAudioProcessor.h"
#include "engine/Engine.h"
#include "image/PictureOperations.h"
#include "image/PictureStore.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <functional>
#include <vector>

// One instance of the instrument: parameters, the program, the two pictures and the whole engine.
class TarnavelPlugin : public ZorvAudioProcessor, public juce::ChangeBroadcaster
{
public:
    static constexpr int pictureSize = tarnavel::PictureStore::pictureSize;
    static constexpr int numPrograms = 1;

    TarnavelPlugin();
    ~TarnavelPlugin() override;

    //==========================================================================
    const juce::String getName() const override { return "Tarnavel"; }
    void prepareToPlay (double sampleRate, int expectedBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    const juce::String getInputChannelName (int channelIndex) const override { return juce::String (channelIndex + 1); }
    const juce::String getOutputChannelName (int channelIndex) const override
    {
        return juce::String (channelIndex + 1);
    }
    bool isInputChannelStereoPair (int) const override { return true; }
    bool isOutputChannelStereoPair (int) const override { return true; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    //==========================================================================
    // Parameters: setParameter is the one place where values are stored and derived. It limits a value to 0..1
    // and ignores one that is not finite.
    int getNumParameters() override { return tarnavel::numParameters; }
    const juce::String getParameterName (int index) override;
    float getParameter (int index) override;
    const juce::String getParameterText (int index) override;
    void setParameter (int index, float value) override;
    // Sets a parameter and tells the host, as an edit in the editor does.
    void setParameterNotifyingHost (int index, float value);

    //==========================================================================
    int getNumPrograms() override { return numPrograms; }
    int getCurrentProgram() override { return currentProgramIndex; }
    // Applies the program's values again; the pictures and their history stay as they are.
    void setCurrentProgram (int index) override;
    // Whether applying a program also loads the picture files it names: only at construction and after a
    // state in the older form, which names its pictures instead of holding them.
    enum class ProgramPictures
    {
        keep,
        load
    };
    void applyProgram (int index, ProgramPictures pictureFiles);
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    // On the message thread the editor has followed the restored state when this returns; on another thread
    // it follows within one tick of the message thread, which alone runs editor code.
    void setStateInformation (const void* data, int sizeInBytes) override;

    // The change message, from whatever thread: sent at once on the message thread, else within one tick.
    void announceChange() noexcept { changeMessage.send(); }

    //==========================================================================
    // Pictures, kept by the picture store: picture index 0 is picture 1 (oscillator 1), 1 is picture 2.
    // Loads and operations publish the new pixels and their tables at once; a load names the file in the program.
    juce::Image getPicture (int picture) const { return pictures.getPicture (picture); }
    void convertPicture (int picture) { pictures.convertPicture (picture); }
    void convertPictureRegion (int picture, juce::Rectangle<int> area)
    {
        pictures.convertPictureRegion (picture, area);
    }
    void changePicture (int picture, const std::function<void (juce::Image&)>& change)
    {
        pictures.changePicture (picture, change);
    }

    // Each gives its problem phrased to follow the file's name ("is not a readable image"); a load names the file
    // in the program once the picture came from it, a PNG save once the file is written.
    juce::Result loadPictureFile (int picture, const juce::File& file);
    // A WAV sets the brightness table and a grey picture, and leaves a PNG copy in the pictures folder, or in
    // the user's pictures folder when the pictures folder cannot take it; the program names the copy.
    juce::Result loadWaveFile (int picture, const juce::File& file);
    juce::Result savePictureAsPng (int picture, const juce::File& file);
    juce::Result savePictureAsWav (int picture, const juce::File& file)
    {
        return pictures.savePictureAsWav (picture, file);
    }

    void invertPictureColours (int picture) { pictures.changePicture (picture, tarnavel::invertColours); }
    void invertPictureBrightness (int picture) { pictures.changePicture (picture, tarnavel::invertBrightness); }
    void flipPicture (int picture, bool vertical);
    void mirrorPictureTopHalf (int picture) { pictures.changePicture (picture, tarnavel::mirrorTopHalf); }
    void mirrorPictureLeftHalf (int picture) { pictures.changePicture (picture, tarnavel::mirrorLeftHalf); }
    void swapPictureHalvesVertically (int picture) { pictures.changePicture (picture, tarnavel::swapHalvesVertically); }
    void swapPictureHalvesHorizontally (int picture)
    {
        pictures.changePicture (picture, tarnavel::swapHalvesHorizontally);
    }
    void doublePictureVertically (int picture) { pictures.changePicture (picture, tarnavel::doubleVertically); }
    void doublePictureHorizontally (int picture) { pictures.changePicture (picture, tarnavel::doubleHorizontally); }
    void rotatePicture (int picture, bool clockwise);
    void blurPicture (int picture) { pictures.changePicture (picture, tarnavel::blur); }

    // Undo and redo of the picture edits; it outlives the editor.
    PictureHistory& getPictureHistory() noexcept { return pictureHistory; }
    // For the history, kept by the picture store; a picture put back is announced like every picture change.
    juce::Image copyPictureArea (int picture, juce::Rectangle<int> area) const
    {
        return pictures.copyPictureArea (picture, area);
    }
    std::vector<float> tablesUnlessConverted (int picture) const { return pictures.tablesUnlessConverted (picture); }
    void restorePicture (int picture, const juce::Image& pixels, juce::Point<int> at, const std::vector<float>& tables);

    tarnavel::Engine& getEngine() noexcept { return engine; }
    const tarnavel::Engine& getEngine() const noexcept { return engine; }
    tarnavel::PictureStore& getPictures() noexcept { return pictures; }
    const tarnavel::PictureStore& getPictures() const noexcept { return pictures; }
    const ProgramRecord& getProgram() const noexcept { return programs[(size_t) currentProgramIndex.load()]; }
    ProgramRecord& getProgram (int index) noexcept { return programs[(size_t) index]; }
    const juce::String& getPicturesFolder() const noexcept { return picturesFolder; }
    // The pictures folder of every processor in this module: TVLImages beside the module file (FileLocations.h).
    static juce::String picturesFolderBesideModule();

private:
    juce::String picturesFolder;
    std::array<ProgramRecord, numPrograms> programs;
    std::atomic<int> currentProgramIndex { 0 }; // read by setParameter on any thread
    std::atomic<bool> settingProgram { false };
    // Every change message of the processor: setParameter may run on the host's audio thread, and programs,
    // states and the pictures they name on any thread a host uses.
    AnyThreadChangeMessage changeMessage { *this };

    // Engine state: voices, filters, tables, smoothed values, window bounds, parameter values.
    tarnavel::Engine engine;
    tarnavel::PictureStore pictures { engine, getCallbackLock() };

    PictureHistory pictureHistory { *this };

    void recordPictureFileName (int picture, const juce::String& name);
    // Loads the pictures a program names, found as findProgramPicture finds them.
    void loadProgramPictures (const ProgramRecord& program);
    juce::Result writeWaveCopy (int picture, const juce::String& name);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnavelPlugin)
};
