/*
 * Turns the argument list into RenderOptions, with each option taking the next argument as its
 * value. Helpers read the value of each option, and on bad input they write a one-line error. The
 * loop stops at the first error, and only the first error is reported. --param may repeat and
 * keeps its order, while every other option may appear only once. The required --midi and --out
 * are checked last, and the files named here are not opened.
 */
#include "RenderOptions.h"

#include "NumberText.h"
#include "engine/Parameters.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarnavel::render
{
namespace
{
// The largest start or end a window may take; parseWindow bounds both numbers by it.
constexpr auto lastWindowIndex = (int32_t) markerScale;

std::string quoted (const std::string& text) { return "'" + text + "'"; }

std::optional<ParameterSetting> parseParameter (const std::string& text, std::string& error)
{
    const auto equals = text.find ('=');
    if (equals == std::string::npos)
    {
        error = "--param needs I=V, got " + quoted (text);
        return std::nullopt;
    }

    const auto key = text.substr (0, equals);
    const auto valueText = text.substr (equals + 1);

    int index = -1;
    // A key made only of digits is taken as an index. If the digits do not fit an int,
    // parseWholeNumber fails and the key is looked up by name instead, which then reports it as
    // unknown.
    if (const auto number = parseWholeNumber (key, std::numeric_limits<int>::max()))
    {
        if (*number >= numParameters)
        {
            error = "parameter index " + key + " is outside 0.." + std::to_string (numParameters - 1);
            return std::nullopt;
        }
        index = (int) *number;
    }
    else if ((index = findParameter (key)) < 0)
    {
        error = "unknown parameter " + quoted (key);
        return std::nullopt;
    }

    const auto value = parseDecimal (valueText);
    if (! value)
    {
        error = "the value of parameter " + quoted (key) + " is not a decimal number: " + quoted (valueText);
        return std::nullopt;
    }
    // A value can fit a double but not a float. For example, "1e39" reads as a finite double but
    // becomes infinity when cast to float, so it is refused here.
    if (! std::isfinite ((float) *value))
    {
        error = "the value of parameter " + quoted (key) + " is beyond the range of a float: " + quoted (valueText);
        return std::nullopt;
    }
    return ParameterSetting { index, (float) *value };
}

std::optional<WindowSetting> parseWindow (const std::string& option, const std::string& text, std::string& error)
{
    const auto colon = text.find (':');
    // With no colon, both ends stay empty and the form error is reported. "10:5" and "7:7" pass
    // the form check but fail the order check below.
    const auto start = colon == std::string::npos ? std::nullopt
                                                  : parseWholeNumber (text.substr (0, colon), lastWindowIndex);
    const auto end = colon == std::string::npos ? std::nullopt
                                                : parseWholeNumber (text.substr (colon + 1), lastWindowIndex);

    if (! start || ! end)
        error = option + " needs S:E with whole numbers 0..65535, got " + quoted (text);
    else if (*start >= *end)
        error = option + " start " + std::to_string (*start) + " is not below its end " + std::to_string (*end);
    else
        return WindowSetting { (int32_t) *start, (int32_t) *end };

    return std::nullopt;
}

std::optional<uint32_t> parseSampleRate (const std::string& text, std::string& error)
{
    const auto rate = parseDecimal (text);
    if (! rate)
        error = "--sample-rate is not a number: " + quoted (text);
    else if (! (*rate > 0.0))
        error = "--sample-rate must be positive, got " + quoted (text);
    else if (*rate != std::floor (*rate))
        error = "--sample-rate must be a whole number of hertz, got " + quoted (text);
    else if (*rate > (double) maximumSampleRate)
        error = "--sample-rate is above " + std::to_string (maximumSampleRate) + ": " + quoted (text);
    else
        return (uint32_t) *rate;

    return std::nullopt;
}

std::optional<int> parseBlockSize (const std::string& text, std::string& error)
{
    const auto size = parseWholeNumber (text, std::numeric_limits<int>::max());
    if (size && *size > 0)
        return (int) *size;

    // The message is chosen by the number's sign. "0" passes parseWholeNumber but is not above
    // zero, and "-4" is refused by it; both are decimals at or below zero, so the error says the
    // size must be positive. "2.5" or "abc" get the whole-number error.
    const auto number = parseDecimal (text);
    error = number && *number <= 0.0 ? "--block-size must be positive, got " + quoted (text)
                                     : "--block-size is not a whole number: " + quoted (text);
    return std::nullopt;
}

std::optional<double> parseTail (const std::string& text, std::string& error)
{
    const auto seconds = parseDecimal (text);
    if (! seconds)
        error = "--tail is not a number of seconds: " + quoted (text);
    else if (*seconds < 0.0)
        error = "--tail must not be negative, got " + quoted (text);
    else
        return *seconds;

    return std::nullopt;
}
} // namespace

ParsedCommandLine parseCommandLine (const std::vector<std::string>& arguments)
{
    RenderOptions options;
    std::vector<std::string> seen;
    std::string error;

    // Records each option name; if the name was seen before, it sets the error and returns false.
    const auto once = [&seen, &error] (const std::string& option)
    {
        for (const auto& earlier : seen)
            if (earlier == option)
            {
                error = option + " is given more than once";
                return false;
            }
        seen.push_back (option);
        return true;
    };

    // The loop also ends when a value parser has set the error. Errors about the form of the
    // arguments return at once.
    for (size_t i = 0; i < arguments.size() && error.empty(); ++i)
    {
        const auto& option = arguments[i];
        if (option.rfind ("--", 0) != 0)
            return { std::nullopt, "unexpected argument " + quoted (option) };

        static const char* const knownOptions[] = { "--midi",        "--out",        "--state",   "--picture1",
                                                    "--picture2",    "--param",      "--window1", "--window2",
                                                    "--sample-rate", "--block-size", "--tail" };
        if (std::find (std::begin (knownOptions), std::end (knownOptions), option) == std::end (knownOptions))
            return { std::nullopt, "unknown option " + quoted (option) };
        // An empty next argument counts as a missing value, so an option given '' reports that it
        // needs a value.
        if (i + 1 >= arguments.size() || arguments[i + 1].empty())
            return { std::nullopt, option + " needs a value" };

        const auto& value = arguments[++i];
        // The value has already been consumed, so a repeated option is reported even when its
        // value is valid. --param skips this check, so its repeats append in order.
        if (option != "--param" && ! once (option))
            break;

        if (option == "--midi")
            options.midiFile = value;
        else if (option == "--out")
            options.outFile = value;
        else if (option == "--state")
            options.stateFile = value;
        else if (option == "--picture1" || option == "--picture2")
            options.pictureFiles[option == "--picture1" ? 0 : 1] = value;
        else if (option == "--param")
        {
            if (const auto setting = parseParameter (value, error))
                options.parameters.push_back (*setting);
        }
        else if (option == "--window1" || option == "--window2")
            options.windows[option == "--window1" ? 0 : 1] = parseWindow (option, value, error);
        else if (option == "--sample-rate")
            options.sampleRate = parseSampleRate (value, error).value_or (0);
        else if (option == "--block-size")
            options.blockSize = parseBlockSize (value, error).value_or (0);
        else if (option == "--tail")
            options.tailSeconds = parseTail (value, error).value_or (0.0);
    }

    // The required options are checked only when nothing failed earlier, so the first problem is
    // the one reported.
    if (error.empty() && options.midiFile.empty())
        error = "missing --midi FILE";
    if (error.empty() && options.outFile.empty())
        error = "missing --out FILE.wav";

    if (! error.empty())
        return { std::nullopt, error };
    return { options, {} };
}
} // namespace tarnavel::render
