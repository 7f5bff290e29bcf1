/*
 * Tests TarnavelPlugin from the host's side. It checks the fixed answers, where the pictures
 * folder is looked for, pictures that start grey and unconverted, change notifications counted
 * through ChangeCounter, the program record, and envelope coefficients re-derived for each sample
 * rate. It also covers the parameter objects each wrapper format sees, how channel text is parsed,
 * and silence outside a prepareToPlay and releaseResources pair. Each test builds its own plugin
 * on the heap, so no state is shared between tests.
 */
#include "plugin/TarnavelPlugin.h"
#include "tests/image/TestPictures.h"
#include "tests/support/ChangeCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
// The processor holds the whole engine by value (megabytes of tables): always on the heap.
std::unique_ptr<TarnavelPlugin> makePlugin() { return std::make_unique<TarnavelPlugin>(); }
} // namespace

TEST (ProcessorShell, AnswersTheHostsFixedQuestions)
{
    auto plugin = makePlugin();

    EXPECT_EQ (plugin->getName(), "Tarnavel");
    // Channel names are 1-based numbers, so input 0 is "1" and output 1 is "2".
    EXPECT_EQ (plugin->getInputChannelName (0), "1");
    EXPECT_EQ (plugin->getOutputChannelName (1), "2");
    EXPECT_TRUE (plugin->isInputChannelStereoPair (0));
    EXPECT_TRUE (plugin->isOutputChannelStereoPair (0));
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_TRUE (plugin->hasEditor());
    EXPECT_EQ (plugin->getNumParameters(), 49);
    EXPECT_EQ (plugin->getNumPrograms(), 1);
    EXPECT_EQ (plugin->getCurrentProgram(), 0);
    // There is a single program; any other index gives an empty name.
    EXPECT_EQ (plugin->getProgramName (0), "Default");
    EXPECT_EQ (plugin->getProgramName (1), "");
    // There are no audio inputs, only a stereo output.
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 0);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
}

TEST (ProcessorShell, FindsItsPicturesFolderBesideTheModuleFile)
{
    auto plugin = makePlugin();
    // In the test run the module is the test executable, so its folder stands in for the plugin's
    // folder.
    const auto module = juce::File::getSpecialLocation (juce::File::currentExecutableFile);

    EXPECT_EQ (plugin->pluginFolder, module.getParentDirectory());
    EXPECT_EQ (plugin->getPicturesFolder(), module.getParentDirectory().getChildFile ("TVLImages").getFullPathName());
    // In the test process the host API lookup finds nothing, so the flag stays false and both
    // function pointers stay null.
    EXPECT_FALSE (plugin->reaperApiFound);
    EXPECT_EQ (plugin->TimeMap2_timeToBeats, nullptr);
    EXPECT_EQ (plugin->get_config_var, nullptr);
}

TEST (ProcessorShell, StartsWithGreyUnconvertedPictures)
{
    auto plugin = makePlugin();

    // Both pictures start as 256 by 256 RGB, every pixel 0x7f7f7f, and their engine tables stay
    // all zero until a conversion runs.
    for (int k = 0; k < 2; ++k)
    {
        const auto picture = plugin->getPicture (k);
        ASSERT_EQ (picture.getFormat(), juce::Image::RGB);
        ASSERT_EQ (picture.getWidth(), 256);
        ASSERT_EQ (picture.getHeight(), 256);

        const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
        int nonGrey = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                nonGrey += pixels.getPixelColour (x, y) != juce::Colour (0xff7f7f7f);
        EXPECT_EQ (nonGrey, 0);

        const auto& tables = plugin->getEngine().pictureTables (k);
        int nonZero = 0;
        for (int i = 0; i < tarnavel::tableSize; ++i)
            nonZero += tables.brightness[i].load() != 0.0f || tables.hue[i].load() != 0.0f
                    || tables.saturation[i].load() != 0.0f;
        EXPECT_EQ (nonZero, 0);
    }

    // Both views share the processor's pixels.
    EXPECT_EQ (plugin->getPicture (0).getPixelData(), plugin->getPicture (0).getPixelData());
    // The two pictures each have their own pixel buffer.
    EXPECT_NE (plugin->getPicture (0).getPixelData(), plugin->getPicture (1).getPixelData());
}

TEST (ProcessorShell, NotifiesOnlyRealChanges)
{
    auto plugin = makePlugin();
    // deliver returns the running total of messages received, so an unchanged total means nothing
    // arrived since the last call.
    ChangeCounter changes (*plugin);

    // A message sent before anyone listened is gone.
    EXPECT_EQ (changes.deliver(), 0);

    plugin->setParameter (tarnavel::Volume, 0.5f); // its default
    // Setting a parameter to the value it already holds sends nothing.
    EXPECT_EQ (changes.deliver(), 0);

    plugin->setParameter (tarnavel::Volume, 0.25f);
    plugin->setParameter (tarnavel::Stereo, 0.75f);
    EXPECT_EQ (changes.deliver(), 1); // any number of messages in between arrive once

    plugin->setParameter (-1, 0.3f);
    plugin->setParameter (49, 0.3f);
    // An index outside the table neither changes anything nor sends a message.
    EXPECT_EQ (changes.deliver(), 1);

    // A program applies 49 values and sends one message at its end.
    plugin->setCurrentProgram (0);
    EXPECT_EQ (changes.deliver(), 2);
    plugin->setCurrentProgram (1);
    // Program 1 does not exist, so nothing is applied or sent.
    EXPECT_EQ (changes.deliver(), 2);
}

TEST (ProcessorShell, ChangedValuesReachTheProgramRecord)
{
    auto plugin = makePlugin();

    plugin->setParameter (tarnavel::Volume, 0.75f);
    EXPECT_EQ (plugin->getParameter (tarnavel::Volume), 0.75f);
    // setParameter also writes the value into the program record, which is why applying the
    // program again keeps it.
    EXPECT_EQ (plugin->getProgram().value (tarnavel::Volume), 0.75f);

    plugin->changeProgramName (0, "Glass");
    EXPECT_EQ (plugin->getProgramName (0), "Glass");

    // Applying the program again keeps the record's values.
    plugin->setCurrentProgram (0);
    EXPECT_EQ (plugin->getParameter (tarnavel::Volume), 0.75f);
}

TEST (ProcessorShell, EnvelopeCoefficientsFollowTheRate)
{
    // One-pole coefficient of a stage whose time constant is exp (7.5 x - 5.5) seconds.
    const auto coefficient = [] (float x, double rate)
    { return 1.0f - (float) std::exp (-(std::exp (5.5 - 7.5 * (double) x) / rate)); };

    auto plugin = makePlugin();
    const auto& envelopes = plugin->getEngine().derived().envelopes;
    plugin->setParameter (tarnavel::Osc1Attack, 0.5f);
    plugin->setParameter (tarnavel::Osc2Release, 0.25f);
    plugin->setParameter (tarnavel::Osc3Decay, 0.75f);
    plugin->setParameter (tarnavel::Osc1Decay, 0.005f);
    // Before any prepareToPlay the coefficients use 44100.
    EXPECT_EQ (envelopes[0].attack.load(), coefficient (0.5f, 44100.0));

    // A new rate re-derives every coefficient from the stored values; nothing is stored or notified.
    ChangeCounter changes (*plugin);
    for (const double rate : { 96000.0, 22050.0 })
    {
        // prepareToPlay re-derives from the values stored in the program; the block size plays no
        // part in the coefficients.
        plugin->prepareToPlay (rate, 512);
        EXPECT_EQ (envelopes[0].attack.load(), coefficient (0.5f, rate));
        EXPECT_EQ (envelopes[1].release.load(), coefficient (0.25f, rate));
        EXPECT_EQ (envelopes[2].decay.load(), coefficient (0.75f, rate));
        // A value below 0.01 ignores the rate.
        EXPECT_EQ (envelopes[0].decay.load(), 0.01f) << "the shortest stage keeps its fixed coefficient";
        EXPECT_EQ (envelopes[0].sustain.load(), 1.0f);
    }
    EXPECT_EQ (changes.deliver(), 0);

    // The same value again recomputes the derived value at the current rate and changes nothing else.
    plugin->setParameter (tarnavel::Osc1Attack, 0.5f);
    // After the loop the current rate is 22050, so repeating the old value gives the 22050
    // coefficient.
    EXPECT_EQ (envelopes[0].attack.load(), coefficient (0.5f, 22050.0));
    EXPECT_EQ (changes.deliver(), 0);
    EXPECT_EQ (plugin->getProgram().value (tarnavel::Osc1Attack), 0.5f);
}

TEST (ProcessorShell, HostsSeeFortyNineProperParameters)
{
    auto plugin = makePlugin();
    const auto& parameters = plugin->getParameters();
    ASSERT_EQ (parameters.size(), 49);

    for (int i = 0; i < 49; ++i)
    {
        const auto* parameter = parameters[i];
        // On a new plugin each host parameter's default equals its current value, which is the
        // table default.
        EXPECT_EQ (parameter->getDefaultValue(), plugin->getParameter (i)) << i;
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_EQ (parameter->getLabel(), "");
    }

    EXPECT_EQ (parameters[30]->getName (100), "LumBitwiseAND");
    // getName cuts the name to the given length: six characters of LumBitwiseAND give LumBit.
    EXPECT_EQ (parameters[30]->getName (6), "LumBit");

    // A host edit goes through setParameter.
    parameters[tarnavel::Channel]->setValueNotifyingHost (1.0f);
    EXPECT_EQ (plugin->getParameter (tarnavel::Channel), 1.0f);
    // The host's text comes from the same channel rule as getParameterText: 1.0 gives 16, and "4"
    // reads back as 4 / 16.
    EXPECT_EQ (parameters[tarnavel::Channel]->getCurrentValueAsText(), "16");
    EXPECT_EQ (parameters[tarnavel::Channel]->getValueForText ("Any"), 0.0f);
    EXPECT_EQ (parameters[tarnavel::Channel]->getValueForText ("4"), 0.25f);

    // The notifying setter stores the value as setParameter does.
    plugin->setParameterNotifyingHost (tarnavel::Stereo, 0.125f);
    EXPECT_EQ (plugin->getParameter (tarnavel::Stereo), 0.125f);
}

TEST (ProcessorShell, OnlyVst2HostsSeeTheSixModulationAmountsWithoutNames)
{
    const std::vector<juce::String> named {
        "ModAM", "ModPM", "ModFM", "ModBitwiseAND", "ModBitwiseOR", "ModBitwiseXOR"
    };
    const struct
    {
        juce::AudioProcessor::WrapperType format;
        std::vector<juce::String> names; // of parameters 39 to 44
    } formats[] = {
        { juce::AudioProcessor::wrapperType_VST, std::vector<juce::String> (6) },
        { juce::AudioProcessor::wrapperType_VST3, named },
        { juce::AudioProcessor::wrapperType_LV2, named },
        { juce::AudioProcessor::wrapperType_Standalone, named },
    };

    for (const auto& f : formats)
    {
        // The wrapper type is set before construction and reset straight after, so plugins built
        // later in the process see no wrapper.
        juce::AudioProcessor::setTypeOfNextNewPlugin (f.format);
        auto plugin = makePlugin();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        SCOPED_TRACE (juce::AudioProcessor::getWrapperTypeDescription (f.format));

        const auto& parameters = plugin->getParameters();
        for (int i = 0; i < 6; ++i)
        {
            // Only VST2 sees the six names empty; the other formats show the identifiers.
            EXPECT_EQ (parameters[39 + i]->getName (100), f.names[(size_t) i]);
            // Identifiers and the legacy name stay as they are in every format.
            EXPECT_EQ (dynamic_cast<const juce::AudioProcessorParameterWithID*> (parameters[39 + i])->paramID,
                       named[(size_t) i]);
            // The legacy name stays empty in every format.
            EXPECT_EQ (plugin->getParameterName (39 + i), "");
        }
        EXPECT_EQ (parameters[38]->getName (100), "Osc3Waveform");
        EXPECT_EQ (parameters[45]->getName (100), "ModToOsc3");
    }
}

TEST (ProcessorShell, HostTextReadsBack)
{
    auto plugin = makePlugin();
    const auto& parameters = plugin->getParameters();
    auto& channel = *parameters[tarnavel::Channel];

    // Every channel's text, as hosts show it, reads back to the same value.
    for (int k = 0; k <= 16; ++k)
    {
        // Each k / 16 is exact in float, so text and value can be compared both ways exactly.
        const auto text = channel.getText ((float) k / 16.0f, 100);
        EXPECT_EQ (text, k == 0 ? juce::String ("Any") : juce::String (k));
        EXPECT_EQ (channel.getValueForText (text), (float) k / 16.0f) << text;
    }

    // What a user may type: the word in any case with spaces around it, a number with more after it.
    const std::pair<const char*, float> typed[] = { { " any ", 0.0f },  { "ANY", 0.0f }, { "  12 ", 0.75f },
                                                    { "3.9", 0.1875f }, { "-1", 0.0f },  { "x5", 0.0f },
                                                    { "", 0.0f } };
    // Case and spaces are ignored, and leading digits are read as a whole number: "3.9" gives 3,
    // so 3 / 16 is 0.1875. A negative number, a non-number or empty text gives 0.
    for (auto [text, value] : typed)
        EXPECT_EQ (channel.getValueForText (text), value) << text;

    // Every other parameter reads its text as a plain number.
    EXPECT_EQ (parameters[tarnavel::Volume]->getValueForText ("0.25"), 0.25f);
    // Volume takes plain numbers, including a leading space and an exponent; "Any" is not a number
    // there and gives 0.
    EXPECT_EQ (parameters[tarnavel::Volume]->getValueForText (" 1.5e-1"), 0.15f);
    EXPECT_EQ (parameters[tarnavel::Volume]->getValueForText ("Any"), 0.0f);
}

TEST (ProcessorShell, SilentBeforePrepareAndAfterRelease)
{
    auto plugin = makePlugin();
    testpictures::fillPattern (plugin->getPicture (0), 1);
    testpictures::fillPattern (plugin->getPicture (1), 2);
    // Both pictures are given a pattern and converted, so the engine has material to play once
    // prepared.
    plugin->convertPicture (-1);
    const auto play = [&plugin] (int frames)
    {
        juce::AudioBuffer<float> buffer (2, frames);
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.75f, frames);
        juce::MidiBuffer midi;
        // A note-on at the first sample of each block; processBlock empties the MIDI buffer since
        // the plugin produces no MIDI.
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        plugin->processBlock (buffer, midi);
        EXPECT_TRUE (midi.isEmpty());
        return juce::jmax (buffer.getMagnitude (0, 0, frames), buffer.getMagnitude (1, 0, frames));
    };

    EXPECT_EQ (play (512), 0.0f) << "before the first prepareToPlay";
    plugin->prepareToPlay (44100.0, 512);
    EXPECT_EQ (play (0), 0.0f);
    // A block four times longer than announced is still rendered, not silenced.
    EXPECT_GT (play (2048), 1.0e-4f) << "a block longer than announced";
    plugin->releaseResources();
    EXPECT_EQ (play (512), 0.0f) << "after releaseResources";
    // After a release a new prepare, at another rate and block size, makes the plugin sound again.
    plugin->prepareToPlay (48000.0, 64);
    EXPECT_GT (play (512), 1.0e-4f);
}
