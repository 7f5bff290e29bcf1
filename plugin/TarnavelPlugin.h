#pragma once

#include "AnyThreadChangeMessage.h"
#include "PictureHistory.h"
#include "ProgramRecord.h"
#include "ZorvAudioProcessor.h"
#include "engine/Engine.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <functional>
#include <vector>

namespace tarnavel
{
struct StateElement;
}

// One instance of the instrument: parameters, the program, the two pictures and the whole engine.
class TarnavelPlugin : public ZorvAudioProcessor,
                       public juce::ChangeBroadcaster
{
public:
    static constexpr int pictureSize = 256;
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
    const juce::String getOutputChannelName (int channelIndex) const override { return juce::String (channelIndex + 1); }
    bool isInputChannelStereoPair (int) const override { return true; }
    bool isOutputChannelStereoPair (int) const override { return true; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    //==========================================================================
    // Parameters: setParameter is the one place where values are stored and derived.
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
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==========================================================================
    // Pictures: picture index 0 is picture 1 (oscillator 1), 1 is picture 2.
    juce::Image getPicture (int picture) const { return picture == 0 ? picture1 : picture2; }
    // Rebuilds the tables of picture 0, 1, or both (-1) from the current pixels, in place (as painting does).
    void convertPicture (int picture);
    // The same for the pixels of one area of picture 0 or 1 (a dab's). The tables then hold what converting the
    // whole picture gives: where they did not follow the pixels (the unconverted grey of a new instance, a
    // wave's table), the whole picture is converted.
    void convertPictureRegion (int picture, juce::Rectangle<int> area);

    // Changes a picture as a whole without holding up the audio thread: `change` runs on a copy of the picture,
    // which is converted into the picture's spare tables; then the pixels are copied into the shared picture
    // and, holding the callback lock only for that step, the spare tables made live. Results are the same
    // bits as changing the picture in place and converting it.
    void changePicture (int picture, const std::function<void (juce::Image&)>& change);

    // Loads an image file (png, jpg, gif) into a picture; a missing file or a folder leaves it unchanged.
    void loadPictureFile (int picture, const juce::File& file);

    //==========================================================================
    // Picture and wave files. A WAV sets the brightness table and a grey picture, and leaves a PNG copy
    // in the pictures folder; the saves replace the target only after a complete write.
    void loadWaveFile (int picture, const juce::File& file);
    void savePictureAsPng (int picture, const juce::File& file);
    void savePictureAsWav (int picture, const juce::File& file);

    // Whole-picture operations, each through changePicture: the result and its tables are published at once.
    void invertPictureColours (int picture);
    void invertPictureBrightness (int picture);
    void flipPicture (int picture, bool vertical);
    void mirrorPictureTopHalf (int picture);
    void mirrorPictureLeftHalf (int picture);
    void swapPictureHalvesVertically (int picture);
    void swapPictureHalvesHorizontally (int picture);
    void doublePictureVertically (int picture);
    void doublePictureHorizontally (int picture);
    void rotatePicture (int picture, bool clockwise);
    void blurPicture (int picture);

    // Undo and redo of the picture edits; it outlives the editor.
    PictureHistory& getPictureHistory() noexcept { return pictureHistory; }
    // For the history: a copy of an area of a picture; the live tables (brightness, hue, saturation) when they
    // are not the pixels' conversion, else nothing; and putting pixels (and such tables) back, published as every
    // picture change is: a whole picture with its tables in one step, an area converted as a dab is.
    juce::Image copyPictureArea (int picture, juce::Rectangle<int> area);
    std::vector<float> tablesUnlessConverted (int picture);
    void restorePicture (int picture, const juce::Image& pixels, juce::Point<int> at, const std::vector<float>& tables);

    tarnavel::Engine& getEngine() noexcept { return engine; }
    const tarnavel::Engine& getEngine() const noexcept { return engine; }
    const ProgramRecord& getProgram() const noexcept { return programs[0]; }
    const juce::String& getPicturesFolder() const noexcept { return picturesFolder; }

private:
    juce::String picturesFolder;
    std::array<ProgramRecord, numPrograms> programs;
    juce::Image sourceImage1, sourceImage2;
    juce::Image picture1, picture2;
    std::atomic<int> currentProgramIndex { 0 }; // read by setParameter on any thread
    std::atomic<bool> settingProgram { false };
    AnyThreadChangeMessage parameterChangeMessage { *this }; // setParameter may run on the host's audio thread

    // Engine state: voices, filters, tables, smoothed values, window bounds, parameter values.
    tarnavel::Engine engine;

    // One writer of pictures and tables at a time (the message thread, a host's thread restoring a state),
    // and a state save reads the pixels under it too; the audio thread never takes it.
    juce::CriticalSection pictureWriteLock;
    // Per picture, whether its live tables are its pixels' conversion; written under pictureWriteLock.
    bool tablesFollowPixels[2] { false, false };

    PictureHistory pictureHistory { *this };

    void applyDefaultStateFile();

    // Publishes new pixels of a picture and, with them, new tables: converted from the pixels into the spare
    // tables, already written there by the caller, or none (the live tables stay). The caller holds
    // pictureWriteLock; the callback lock is held only for the swap of the tables.
    enum class NewTables { fromPixels, alreadyInSpare, none };
    void publishPicture (int picture, const juce::Image& pixels, NewTables tables = NewTables::fromPixels);

    // Picture files and the saved state.
    void recordPictureFileName (int picture, const juce::String& name);
    bool writePictureAsPng (int picture, const juce::File& file) const;
    void applyStateElement (const tarnavel::StateElement& element);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnavelPlugin)
};
