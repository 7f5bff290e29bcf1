/*
 * Tests how the plug-in's state is written and read back: two kind bytes, two raw picture parts
 * and an XML block, or the XML block alone, in the current Tarnavel form or the older
 * MYPLUGINSETTINGS form. The helpers take a state out of a plug-in, put one back, list its 49
 * parameters and cut the XML text out of a written state. The tests cover byte layout, round
 * trips, malformed input, number writing and reading, the process locale and the limits on
 * restored values.
 */
#include "plugin/StateNumbers.h"
#include "plugin/StateXml.h"
#include "tests/image/TestPictures.h"
#include "tests/state/StateBytes.h"
#include "tests/support/ChangeCounter.h"
#include "tests/support/UniqueTempFile.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <functional>

using namespace testpictures;
using namespace statebytes;

namespace
{
// The exact text a fresh instance writes: 562 characters, values 0 to 48 in nine significant
// digits, both images named rampup.png.
const std::string newInstanceText =
    R"(<Tarnavel pluginVersion="2" program="0" progname="Default" 0="0.00999999978" 1="0.00999999978" 2="1" 3="0.00999999978" 4="0.00999999978" 5="0.00999999978" 6="1" 7="0.00999999978" 8="0.00999999978" 9="0.00999999978" 10="1" 11="0.00999999978" 12="0.0834000036" 13="0" 14="0.5" 15="0.5" 16="0.5" 17="0.5" 18="0" 19="0" 20="0" 21="1" 22="1" 23="1" 24="1" 25="1" 26="0" 27="0" 28="0" 29="0" 30="0" 31="0" 32="0" 33="0" 34="0" 35="0" 36="1" 37="0" 38="0" 39="0" 40="0" 41="0" 42="0" 43="0" 44="0" 45="0" 46="0" 47="1" 48="0.5" image1="rampup.png" image2="rampup.png"/>)";

// Copies the plug-in's state into a byte vector so that whole states compare with ==.
Bytes stateOf (TarnavelPlugin& plugin)
{
    juce::MemoryBlock block;
    plugin.getStateInformation (block);
    const auto* data = static_cast<const uint8_t*> (block.getData());
    return Bytes (data, data + block.getSize());
}

void restore (TarnavelPlugin& plugin, const Bytes& state)
{
    plugin.setStateInformation (state.data(), (int) state.size());
}

// Reads parameters 0 to 48, the same indexes the state's numbered attributes carry.
std::vector<float> parameters (TarnavelPlugin& plugin)
{
    std::vector<float> values;
    for (int i = 0; i < 49; ++i)
        values.push_back (plugin.getParameter (i));
    return values;
}

// The XML text of a state written by the plug-in.
std::string xmlText (const Bytes& state)
{
    // A written state longer than 393216 bytes starts with two kind bytes and two RGB pictures of
    // 196608 bytes (256 by 256 by 3) each, so its XML block starts at 393218; otherwise the block
    // starts at 0.
    const size_t p = state.size() > 393216 ? 2 + 2 * 196608 : 0;
    uint32_t n = 0;
    std::memcpy (&n, state.data() + p + 4, 4);
    return std::string (state.begin() + (long) p + 8, state.begin() + (long) p + 8 + n);
}
} // namespace

TEST (State, NewInstanceWritesGreyPicturesAndItsDefaultsAsOneLine)
{
    auto plugin = makePlugin();
    const auto state = stateOf (*plugin);

    ASSERT_EQ (newInstanceText.size(), 562u);
    // The 572 bytes are the XML block: 4 bytes of magic, 4 of length, the 562 characters and two
    // zero bytes.
    ASSERT_EQ (state.size(), 2u + 2 * 196608 + 572);
    EXPECT_EQ (state[0], 3);
    EXPECT_EQ (state[1], 3);
    EXPECT_EQ (Bytes (state.begin() + 2, state.begin() + 2 + 2 * 196608), Bytes (2 * 196608, 0x7f));
    EXPECT_EQ (Bytes (state.begin() + 393218, state.end()), xmlBlock (newInstanceText));
}

TEST (State, RoundTripReproducesPicturesValuesAndNameWithOneNotification)
{
    auto source = makePlugin();
    fillPattern (source->getPicture (0), 1);
    fillPattern (source->getPicture (1), 2);
    const float values[] = { 0.123456789f, 1.5f, -0.25f, 1e-7f, 3.4028235e38f, 0.0f, 0.999999f };
    for (int i = 0; i < 49; ++i)
        source->setParameter (i, values[i % 7] + (float) i * 0.001f);
    // A name with quotes, ampersand, angle brackets, backtick, caret, non-ASCII letters, newline
    // and tab exercises the escaping both ways.
    source->changeProgramName (0, juce::String::fromUTF8 ("\"Lead\" & <Bass> `^ \xc3\xa9\xe2\x82\xac\n\t"));
    const auto state = stateOf (*source);

    auto target = makePlugin();
    ChangeCounter changes (*target);
    restore (*target, state);

    EXPECT_EQ (changes.count, 1); // delivered before setStateInformation returns
    EXPECT_EQ (pixelValues (target->getPicture (0)), pixelValues (source->getPicture (0)));
    EXPECT_EQ (pixelValues (target->getPicture (1)), pixelValues (source->getPicture (1)));
    EXPECT_EQ (parameters (*target), parameters (*source));
    EXPECT_EQ (target->getProgramName (0), source->getProgramName (0));
    EXPECT_EQ (target->getProgram().value (17), source->getParameter (17));
    EXPECT_EQ (stateOf (*target), state);

    // Converting the source's pictures only now brings its tables up to the target's, which the
    // restore rebuilt by itself.
    source->convertPicture (-1);
    EXPECT_EQ (brightnessTable (*target, 1), brightnessTable (*source, 1));
}

TEST (State, ARestoredSessionPlaysTheWindowsItWasSavedWith)
{
    // A window set on the source, which the state carries only as the four start and end values.
    auto source = makePlugin();
    source->setParameter (tarnavel::Osc1Start, 1000.0f / 65535.0f);
    source->setParameter (tarnavel::Osc1End, 2000.0f / 65535.0f);
    source->setParameter (tarnavel::Osc2Start, 0.5f);
    source->setParameter (tarnavel::Osc2End, 0.25f);
    const auto state = stateOf (*source);
    EXPECT_EQ (xmlText (state).find ("65535"), std::string::npos) << "no window bounds of their own in the state";

    const struct
    {
        const char* name;
        Bytes state;
    } forms[] = {
        { "current form", state },
        { "older form",
          xmlBlock (R"(<MYPLUGINSETTINGS P0.19="0.0152590219" P0.21="0.0305180438" P0.20="0.5" P0.22="0.25"/>)") },
    };

    for (const auto& form : forms)
    {
        SCOPED_TRACE (form.name);
        auto target = makePlugin();
        restore (*target, form.state);
        const auto& engine = target->getEngine();
        EXPECT_EQ (engine.windowStart (0), 1000);
        EXPECT_EQ (engine.windowEnd (0), 2000);
        // 0.5 times 65535 is 32767.5, which lands on 32768; the end of 0.25 would be 16384, below
        // that start.
        EXPECT_EQ (engine.windowStart (1), 32768);
        EXPECT_EQ (engine.windowEnd (1), 32769) << "an end below the start sits one past it";
    }
}

TEST (State, PicturePartIsReadOnlyWhenWholeAndOfAKnownKind)
{
    const auto xml = xmlBlock (R"(<Tarnavel 17="0.25"/>)");
    const auto red = uniformPart ({ 0, 0, 255 });
    const auto blue = uniformPart ({ 255, 0, 0 });
    // Padding makes the chunk longer than 393216 bytes, so its first bytes are taken as kind
    // bytes, and the magic's first byte is no known kind.
    const auto xmlPaddedPastTheLimit = concat ({ xml, Bytes (393216, ' ') });

    struct Case
    {
        const char* name;
        Bytes state;
        uint32_t picture1, picture2; // expected colour of each picture afterwards
        bool applied;                // whether the XML took effect (and a notification came)
    };
    // Kind 4 is four bytes per pixel, 262144 for a picture, so kind 4 then 3 needs 458752 bytes
    // and two kind 4 need 524288, both more than the 400000 given. The first picture is read even
    // when the second kind is bad or its part short, but the XML is then not applied. A chunk of
    // exactly 393216 bytes is still read as XML alone.
    const Case cases[] = {
        { "two RGB pictures", concat ({ { 3, 3 }, red, blue, xml }), 0xff0000, 0x0000ff, true },
        { "bad first kind", concat ({ { 7, 3 }, red, blue, xml }), 0x7f7f7f, 0x7f7f7f, false },
        { "bad second kind", concat ({ { 3, 0 }, red, blue, xml }), 0xff0000, 0x7f7f7f, false },
        { "kind 4, then too little for picture 2", concat ({ { 4, 3 }, Bytes (400000 - 2, 0xff) }), 0xffffff, 0x7f7f7f,
          false },
        { "two kind 4 in 400 000 bytes", concat ({ { 4, 4 }, Bytes (400000 - 2, 0xff) }), 0xffffff, 0x7f7f7f, false },
        { "second picture cut short", concat ({ { 3, 3 }, red, Bytes (red.begin(), red.end() - 1) }), 0xff0000,
          0x7f7f7f, false },
        { "XML alone, up to the limit", concat ({ xml, Bytes (393216 - xml.size(), 0) }), 0x7f7f7f, 0x7f7f7f, true },
        { "XML alone, past the limit", xmlPaddedPastTheLimit, 0x7f7f7f, 0x7f7f7f, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto plugin = makePlugin();
        ChangeCounter changes (*plugin);
        restore (*plugin, c.state);

        EXPECT_EQ (pixelValues (plugin->getPicture (0)), std::vector<uint32_t> (65536, c.picture1));
        EXPECT_EQ (pixelValues (plugin->getPicture (1)), std::vector<uint32_t> (65536, c.picture2));
        EXPECT_EQ (plugin->getParameter (17), c.applied ? 0.25f : 0.5f);
        EXPECT_EQ (changes.count, c.applied ? 1 : 0);
        // Tables are rebuilt only when both pictures were read.
        const bool converted = c.picture2 != 0x7f7f7f;
        // Only the first case reads both pictures; a fresh table holds 0.0 at index 0 and the one
        // rebuilt from red holds 1.0.
        EXPECT_EQ (plugin->getEngine().pictureTables (0).brightness[0].load(), converted ? 1.0f : 0.0f);
    }
}

TEST (State, ArgbPartIsCompositedOverThePicture)
{
    Bytes argb;
    for (int i = 0; i < 65536; ++i)
    {
        const bool opaque = i % 2 == 0;
        // Bytes run blue, green, red, alpha: even pixels are opaque green, odd ones fully
        // transparent, leaving the grey beneath; pixel (1, 0) is index 1, so odd.
        const Bytes pixel = opaque ? Bytes { 0, 255, 0, 255 } : Bytes { 0, 0, 0, 0 };
        argb.insert (argb.end(), pixel.begin(), pixel.end());
    }

    auto plugin = makePlugin();
    restore (*plugin, concat ({ { 4, 3 }, argb, uniformPart ({ 1, 2, 3 }) }));

    EXPECT_EQ (pixelAt (plugin->getPicture (0), 0, 0), 0x00ff00u);
    EXPECT_EQ (pixelAt (plugin->getPicture (0), 1, 0), 0x7f7f7fu);
    // The RGB part's bytes 1, 2, 3 are blue, green, red, read back as 0x030201.
    EXPECT_EQ (pixelAt (plugin->getPicture (1), 255, 255), 0x030201u);
}

TEST (State, BadXmlBlocksChangeNothingButStillDeliverPendingNotifications)
{
    const std::string good = R"(<Tarnavel progname="X" 17="0.25"/>)";
    struct Case
    {
        const char* name;
        Bytes state;
        bool applied;
    };
    // The pending change from setParameter (3) makes the count 1 in every case, applied or not. A
    // stored length of 100000 past the text's end still reads the text; -5 masked to 32 bits
    // stores 0xfffffffb; a length of 20 cuts the text just after progname=".
    const Case cases[] = {
        { "wrong magic", xmlBlock (good, -1, 0x21324357), false },
        { "zero length", xmlBlock (good, 0), false },
        { "negative length", xmlBlock (good, -5 & 0xffffffff), false },
        { "length past the end uses what is there", xmlBlock (good, 100000), true },
        { "length cutting the text short", xmlBlock (good, 20), false },
        { "header only", Bytes { 'V', 'C', '2', '!', 1, 0, 0 }, false },
        { "not XML", xmlBlock ("Tarnavel 17=0.25"), false },
        { "unclosed root", xmlBlock (R"(<Tarnavel 17="0.25">)"), false },
        { "other root tag", xmlBlock (R"(<Other 17="0.25"/>)"), false },
        { "empty", Bytes {}, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto plugin = makePlugin();
        ChangeCounter changes (*plugin);
        plugin->setParameter (3, 0.75f); // a notification waiting to be delivered
        restore (*plugin, c.state);

        EXPECT_EQ (changes.count, 1);
        EXPECT_EQ (plugin->getParameter (17), c.applied ? 0.25f : 0.5f);
        EXPECT_EQ (plugin->getProgramName (0), c.applied ? "X" : "Default");
    }
}

TEST (State, XmlIsReadWithoutRegardToCaseAndWithTheNumberRules)
{
    struct Case
    {
        const char* name;
        std::string text;
        float volume;
        juce::String programName;
    };
    // Text with no leading number reads as 0, but a value that is infinite, not-a-number or beyond
    // a float's range keeps the current one; "+.5e-1q" reads as 0.05. In the last case a
    // byte-order mark, declaration, comment, single quotes, spacing around = and a CDATA section
    // holding </Tarnavel> neither end nor break the root.
    const Case cases[] = {
        { "root tag in other case", R"(<tArNaVeL 17="0.25"/>)", 0.25f, "Default" },
        { "attribute names in other case", R"(<Tarnavel PROGNAME="Loud" 17="0.75"/>)", 0.75f, "Loud" },
        { "absent value keeps the current one", R"(<Tarnavel progname="P"/>)", 0.5f, "P" },
        { "leading space and trailing text", R"(<Tarnavel 17="  0.25xyz"/>)", 0.25f, "Default" },
        { "sign, point and exponent", R"(<Tarnavel 17="+.5e-1q"/>)", 0.05f, "Default" },
        { "no number gives zero", R"(<Tarnavel 17="abc"/>)", 0.0f, "Default" },
        { "infinity keeps the current value", R"(<Tarnavel 17="-INFINITY"/>)", 0.5f, "Default" },
        { "not-a-number keeps the current value", R"(<Tarnavel 17="nan"/>)", 0.5f, "Default" },
        { "too large for a float keeps the current value", R"(<Tarnavel 17="1e39"/>)", 0.5f, "Default" },
        { "too large for a double keeps the current value", R"(<Tarnavel 17="1e999"/>)", 0.5f, "Default" },
        { "escapes", R"(<Tarnavel progname="&quot;&amp;&lt;&gt;&apos;&#233;&#x20AC;"/>)", 0.5f,
          juce::String::fromUTF8 ("\"&<>'\xc3\xa9\xe2\x82\xac") },
        { "declaration, comments, spacing and children",
          "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- saved -->\n<Tarnavel\n  17 = '0.125'\tprogname=\"Q\" >\n"
          "<child a=\"1\"><![CDATA[</Tarnavel>]]></child> text </Tarnavel>\n",
          0.125f, "Q" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto plugin = makePlugin();
        plugin->changeProgramName (0, "Default");
        restore (*plugin, xmlBlock (c.text));
        EXPECT_EQ (plugin->getParameter (17), c.volume);
        EXPECT_EQ (plugin->getProgramName (0), c.programName);
        // Parameter 0 keeps its 0.01 default, so a value the text does not name is left alone.
        EXPECT_EQ (plugin->getParameter (0), 0.01f);
    }

    // An absent progname restores "Default".
    auto plugin = makePlugin();
    plugin->changeProgramName (0, "Mine");
    // Unlike a number, a missing name is not kept: "Mine" gives way to "Default".
    restore (*plugin, xmlBlock ("<Tarnavel/>"));
    EXPECT_EQ (plugin->getProgramName (0), "Default");
}

TEST (State, ValuesFromOutsideAreLimitedToTheHostRange)
{
    // Volume starts at 0.5. A value out of range gives the nearest end; one that is not finite keeps the old one.
    const struct
    {
        const char* text;
        float volume;
    } values[] = { { "0.25", 0.25f }, { "1", 1.0f },   { "1.5", 1.0f },  { "1e30", 1.0f }, { "-3", 0.0f },
                   { "-1e30", 0.0f }, { "inf", 0.5f }, { "-inf", 0.5f }, { "nan", 0.5f } };

    using Entry = std::function<void (TarnavelPlugin&, const std::string&)>;
    // The same values arrive as a host's number, as a host's typed text, and in the current and
    // older state forms; the parameter and the program's stored copy must agree each time.
    const struct
    {
        const char* name;
        Entry enter;
    } ways[] = {
        // Every format's wrapper sets a host's value, and one a host made from typed text, through the parameter.
        { "host", [] (TarnavelPlugin& p, const std::string& text)
          { p.getParameters()[17]->setValue (std::strtof (text.c_str(), nullptr)); } },
        { "host text", [] (TarnavelPlugin& p, const std::string& text)
          { p.getParameters()[17]->setValue (p.getParameters()[17]->getValueForText (text)); } },
        { "state", [] (TarnavelPlugin& p, const std::string& text)
          { restore (p, xmlBlock ("<Tarnavel 17=\"" + text + "\"/>")); } },
        { "older state", [] (TarnavelPlugin& p, const std::string& text)
          { restore (p, xmlBlock ("<MYPLUGINSETTINGS P0.17=\"" + text + "\"/>")); } },
    };

    for (const auto& way : ways)
        for (const auto& value : values)
        {
            SCOPED_TRACE (std::string (way.name) + " " + value.text);
            auto plugin = makePlugin();
            way.enter (*plugin, value.text);
            EXPECT_EQ (plugin->getParameter (17), value.volume);
            EXPECT_EQ (plugin->getProgram().value (17), value.volume);
        }
}

TEST (State, AHugeVolumeInAStatePlaysAtFullVolume)
{
    // Plays middle C at velocity 100 for 40 blocks of 512 samples at 44100 Hz, about 0.46 s, and
    // returns the largest magnitude on either channel.
    const auto peakWithVolume = [] (const std::string& volume)
    {
        auto plugin = makePlugin();
        fillPattern (plugin->getPicture (0), 1);
        fillPattern (plugin->getPicture (1), 2);
        plugin->convertPicture (-1);
        restore (*plugin, xmlBlock ("<Tarnavel 17=\"" + volume + "\"/>"));

        plugin->prepareToPlay (44100.0, 512);
        float peak = 0.0f;
        for (int block = 0; block < 40; ++block)
        {
            juce::AudioBuffer<float> buffer (2, 512);
            buffer.clear();
            juce::MidiBuffer midi;
            if (block == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
            plugin->processBlock (buffer, midi);
            peak = std::max ({ peak, buffer.getMagnitude (0, 0, 512), buffer.getMagnitude (1, 0, 512) });
        }
        return peak;
    };

    const auto full = peakWithVolume ("1");
    ASSERT_GT (full, 0.01f);
    // 4.0 is the bound because 20 times log10 of 4 is about 12 dB.
    EXPECT_LT (full, 4.0f) << "more than 12 dB over full scale";
    // 1e30 is limited to 1, so the peak matches exactly.
    EXPECT_EQ (peakWithVolume ("1e30"), full);
}

TEST (State, ChangedProgramNameIsWrittenEscaped)
{
    auto plugin = makePlugin();
    plugin->changeProgramName (0, juce::String::fromUTF8 ("a\"b&c<d>e'f`g^h\nz\xc3\xa9 !#$%()*+,-./:;=?[\\]_{|}~@"));
    const auto text = xmlText (stateOf (*plugin));
    // Quote, ampersand and angle brackets take named escapes, backtick, caret, newline and é
    // numeric ones, while the apostrophe and other ASCII punctuation stay as they are; the
    // following 0=" shows the name attribute ends right there.
    EXPECT_NE (
        text.find (R"( progname="a&quot;b&amp;c&lt;d&gt;e'f&#96;g&#94;h&#10;z&#233; !#$%()*+,-./:;=?[\]_{|}~@" 0=")"),
        std::string::npos)
        << text;
}

TEST (StateNumbers, WrittenWithNineDigitsAndReadBackExactly)
{
    // Nine significant digits: 0.01f shows as 0.00999999978 and 123456789 as the nearest float
    // 123456792; whole numbers drop the point and negative zero keeps its sign.
    const std::pair<float, const char*> written[] = {
        { 0.01f, "0.00999999978" },
        { 1.0f, "1" },
        { 0.5f, "0.5" },
        { 0.0834f, "0.0834000036" },
        { 0.0f, "0" },
        { -0.0f, "-0" },
        { 1e-5f, "9.99999975e-06" },
        { 123456789.0f, "123456792" },
        { 3.4028235e38f, "3.40282347e+38" },
    };
    for (const auto& [value, text] : written)
        EXPECT_EQ (tarnavel::formatStateNumber (value), text);

    int wrong = 0;
    // Steps by 0x12345 through the bit patterns of positive floats, subnormals included, up to
    // just below infinity at 0x7f800000, about 28,700 values, and counts any that do not survive
    // writing and reading.
    for (uint32_t bits = 1; bits < 0x7f800000u; bits += 0x00012345u)
    {
        float value;
        std::memcpy (&value, &bits, 4);
        wrong += (float) tarnavel::readStateNumber (tarnavel::formatStateNumber (value)) != value;
    }
    EXPECT_EQ (wrong, 0);

    // Reading skips leading white space, takes an optional sign, stops at the first character that
    // cannot continue a decimal number, gives 0 where none starts and ignores a dangling exponent;
    // hex and a comma separator are not read, and underflow gives 0.
    const std::pair<const char*, double> read[] = {
        { "0.25", 0.25 },
        { " \t\n+1.5e+2x", 150.0 },
        { "-7.", -7.0 },
        { ".5", 0.5 },
        { "5e", 5.0 },
        { "5e+", 5.0 },
        { "1e-400", 0.0 },
        { "", 0.0 },
        { "-", 0.0 },
        { ".", 0.0 },
        { "e5", 0.0 },
        { "0x10", 0.0 },
        { "1,5", 1.0 },
        { "00012", 12.0 },
        { "0.000000000000000000000000000000000000000000001e300", 1e255 },
    };
    for (const auto& [text, value] : read)
        EXPECT_EQ (tarnavel::readStateNumber (text), value) << text;
    // Infinity and not-a-number are read in any case, and an exponent too large gives infinity;
    // the state reader then refuses them, as the volume tests show.
    EXPECT_EQ (tarnavel::readStateNumber ("InF"), INFINITY);
    EXPECT_EQ (tarnavel::readStateNumber ("-inFinity"), -INFINITY);
    EXPECT_EQ (tarnavel::readStateNumber ("1e99999999999999999999"), INFINITY);
    EXPECT_TRUE (std::isnan (tarnavel::readStateNumber ("NaN(1)")));
}

TEST (StateNumbers, IgnoreTheProcessLocale)
{
    // A locale whose decimal separator is a comma, built for this test if the machine has the sources.
    const auto folder = uniqueTempFile ("tarnavel-locale");
    folder.createDirectory();
    // localedef builds a de_DE locale into a temporary folder and LOCPATH points the C library at
    // it; without localedef or its sources the test is skipped.
    const auto command = "localedef -i de_DE -f UTF-8 " + folder.getChildFile ("de_DE.UTF-8").getFullPathName().quoted()
                       + " 2>/dev/null";
    const bool built = std::system (command.toRawUTF8()) == 0;
    setenv ("LOCPATH", folder.getFullPathName().toRawUTF8(), 1);
    const bool active = built && std::setlocale (LC_ALL, "de_DE.UTF-8") != nullptr;
    if (! active)
    {
        folder.deleteRecursively();
        GTEST_SKIP() << "no locale with a decimal comma";
    }

    auto plugin = makePlugin();
    const auto text = xmlText (stateOf (*plugin));
    restore (*plugin, xmlBlock (R"(<Tarnavel 17="0.25"/>)"));
    std::setlocale (LC_ALL, "C");
    folder.deleteRecursively();

    // Writing under a decimal-comma locale still gives the point-separated text, and reading still
    // takes 0.25.
    EXPECT_EQ (text, newInstanceText);
    EXPECT_EQ (plugin->getParameter (17), 0.25f);
}

TEST (StateXml, ReaderRejectsMalformedDocumentsWithoutReadingPastTheirEnd)
{
    // Each text is cut off or malformed: unclosed tags or attributes, an unquoted value, a space
    // after < or inside />, mismatched closing tags, an unfinished comment or declaration, or
    // plain text.
    for (const std::string text : { "", "<", "<Tarnavel", "<Tarnavel a", "<Tarnavel a=", "<Tarnavel a=\"1",
                                    "<Tarnavel a=\"1\"", "<Tarnavel a=1/>", "<Tarnavel/ >", "<!-- <Tarnavel/>", "<?xml",
                                    "<Tarnavel></Other>", "<Tarnavel><a></Tarnavel>", "< Tarnavel/>", "text" })
    {
        // An exact-size copy, so that a read past the end is caught by the address sanitizer.
        const std::unique_ptr<char[]> exact (new char[text.size()]);
        std::memcpy (exact.get(), text.data(), text.size());
        EXPECT_FALSE (tarnavel::readStateElement (exact.get(), text.size()).has_value()) << text;
    }

    // 0xff is never valid UTF-8 and 0xc3 starts a two-byte sequence that the quote cuts off; each
    // becomes U+FFFD rather than failing the read.
    const std::string withBadUtf8 = "<Tarnavel progname=\"\xff\xc3\"/>";
    const auto element = tarnavel::readStateElement (withBadUtf8.data(), withBadUtf8.size());
    ASSERT_TRUE (element.has_value());
    EXPECT_EQ (*element->find ("progname"), juce::String::charToString (0xfffd) + juce::String::charToString (0xfffd));
}
