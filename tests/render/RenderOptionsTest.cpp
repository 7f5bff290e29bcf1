/*
 * Tests parseCommandLine, which turns an argument list into options or an error message. One case
 * gives every option at once and checks each resulting field. One gives only --midi and --out and
 * checks the defaults. The remaining cases pair bad command lines with the part of the error text
 * each must produce, and no options may come back for any of them.
 */
#include "RenderOptions.h"

#include <gtest/gtest.h>

using tarnavel::render::parseCommandLine;

TEST (RenderOptions, ReadsEveryOptionInItsOrder)
{
    // Options may come in any order. The three --param entries are kept in the order given, even
    // where two name the same index.
    const auto parsed = parseCommandLine (
        { "--midi",        "in.mid",      "--out",        "out.wav", "--state", "s.fxb",    "--picture2", "p.png",
          "--param",       "Volume=0.25", "--param",      "17=1e-1", "--param", "ModAM=-2", "--window2",  "0:65535",
          "--sample-rate", "48000.0",     "--block-size", "64",      "--tail",  "0" });
    ASSERT_TRUE (parsed.options) << parsed.error;
    // The ASSERT above stops the test before this dereference if parsing failed, and it prints the
    // parse error.
    const auto& options = *parsed.options;

    EXPECT_EQ (options.midiFile, "in.mid");
    EXPECT_EQ (options.outFile, "out.wav");
    EXPECT_EQ (options.stateFile, "s.fxb");
    // pictureFiles and windows are indexed from 0, so --picture2 and --window2 fill index 1 and
    // index 0 stays empty.
    EXPECT_FALSE (options.pictureFiles[0]);
    EXPECT_EQ (options.pictureFiles[1], "p.png");

    // Names and indices alike, the value read as a double and then narrowed.
    ASSERT_EQ (options.parameters.size(), 3u);
    // Volume resolves to index 17, the same index the second entry names by number, and ModAM
    // resolves to 39.
    EXPECT_EQ (options.parameters[0].index, 17);
    EXPECT_EQ (options.parameters[0].value, 0.25f);
    EXPECT_EQ (options.parameters[1].index, 17);
    EXPECT_EQ (options.parameters[1].value, (float) 0.1);
    EXPECT_EQ (options.parameters[2].index, 39); // an oscillator-3 amount, known by its internal name only
    EXPECT_EQ (options.parameters[2].value, -2.0f);

    EXPECT_FALSE (options.windows[0]);
    ASSERT_TRUE (options.windows[1]);
    // 0 and 65535 are the two extremes a window bound may take.
    EXPECT_EQ (options.windows[1]->start, 0);
    EXPECT_EQ (options.windows[1]->end, 65535);
    // "48000.0" is accepted because its value is a whole number of hertz.
    EXPECT_EQ (options.sampleRate, 48000u);
    EXPECT_EQ (options.blockSize, 64);
    EXPECT_EQ (options.tailSeconds, 0.0);
}

TEST (RenderOptions, DefaultsToTwoSecondsOfTailInBlocksOf512At44100)
{
    // Only the two required options are given; every other field takes its default.
    const auto parsed = parseCommandLine ({ "--out", "o.wav", "--midi", "m.mid" });
    ASSERT_TRUE (parsed.options);
    EXPECT_EQ (parsed.options->sampleRate, 44100u);
    EXPECT_EQ (parsed.options->blockSize, 512);
    EXPECT_EQ (parsed.options->tailSeconds, 2.0);
    EXPECT_TRUE (parsed.options->parameters.empty());
}

TEST (RenderOptions, NamesTheProblemOfABadCommandLine)
{
    // From these cases: indices run from 0 to 48, and names must be known, so "-1" and an empty
    // name are reported as unknown parameters. Values must be finite decimal numbers within float
    // range, which rules out nan, hex floats and 1e39. A window's start must be strictly below its
    // end, both whole numbers in 0..65535. Sample rate and block size must be positive whole
    // numbers. Tail must be finite and not negative.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        { { "--out", "o.wav" }, "missing --midi" },
        { { "--midi", "m.mid" }, "missing --out" },
        { { "--midi", "m.mid", "--out" }, "--out needs a value" },
        { { "--midi", "", "--out", "o.wav" }, "--midi needs a value" },
        { { "--midi", "m.mid", "--out", "o.wav", "--loud", "1" }, "unknown option '--loud'" },
        { { "m.mid" }, "unexpected argument 'm.mid'" },
        { { "--midi", "a", "--midi", "b", "--out", "o" }, "--midi is given more than once" },
        { { "--param", "17", "--midi", "m", "--out", "o" }, "--param needs I=V" },
        { { "--param", "49=0.5", "--midi", "m", "--out", "o" }, "index 49 is outside 0..48" },
        { { "--param", "Loudness=0.5", "--midi", "m", "--out", "o" }, "unknown parameter 'Loudness'" },
        { { "--param", "=0.5", "--midi", "m", "--out", "o" }, "unknown parameter ''" },
        { { "--param", "-1=0.5", "--midi", "m", "--out", "o" }, "unknown parameter '-1'" },
        { { "--param", "17=loud", "--midi", "m", "--out", "o" }, "not a decimal number: 'loud'" },
        { { "--param", "17=0.5x", "--midi", "m", "--out", "o" }, "not a decimal number" },
        { { "--param", "17=nan", "--midi", "m", "--out", "o" }, "not a decimal number" },
        { { "--param", "17=0x1p3", "--midi", "m", "--out", "o" }, "not a decimal number" },
        { { "--param", "17=1e39", "--midi", "m", "--out", "o" }, "beyond the range of a float" },
        { { "--window1", "500:100", "--midi", "m", "--out", "o" }, "start 500 is not below its end 100" },
        { { "--window1", "7:7", "--midi", "m", "--out", "o" }, "start 7 is not below its end 7" },
        { { "--window2", "0:65536", "--midi", "m", "--out", "o" }, "--window2 needs S:E with whole numbers 0..65535" },
        { { "--window1", "-1:5", "--midi", "m", "--out", "o" }, "--window1 needs S:E" },
        { { "--window1", "100", "--midi", "m", "--out", "o" }, "--window1 needs S:E" },
        { { "--sample-rate", "0", "--midi", "m", "--out", "o" }, "--sample-rate must be positive" },
        { { "--sample-rate", "-44100", "--midi", "m", "--out", "o" }, "--sample-rate must be positive" },
        { { "--sample-rate", "44100.5", "--midi", "m", "--out", "o" }, "whole number of hertz" },
        { { "--sample-rate", "fast", "--midi", "m", "--out", "o" }, "--sample-rate is not a number" },
        { { "--sample-rate", "1e12", "--midi", "m", "--out", "o" }, "--sample-rate is above" },
        { { "--block-size", "0", "--midi", "m", "--out", "o" }, "--block-size must be positive" },
        { { "--block-size", "-512", "--midi", "m", "--out", "o" }, "--block-size must be positive" },
        { { "--block-size", "51.2", "--midi", "m", "--out", "o" }, "--block-size is not a whole number" },
        { { "--tail", "-1", "--midi", "m", "--out", "o" }, "--tail must not be negative" },
        { { "--tail", "inf", "--midi", "m", "--out", "o" }, "--tail is not a number" },
    };

    for (const auto& [arguments, message] : cases)
    {
        const auto parsed = parseCommandLine (arguments);
        // Every case must fail outright; the message only has to appear somewhere in the error.
        EXPECT_FALSE (parsed.options) << message;
        EXPECT_NE (parsed.error.find (message), std::string::npos)
            << "wanted '" << message << "', got '" << parsed.error << "'";
    }
}
