// The chunk round trip and a render of a state far from the defaults, with their bytes written out.

#include "CheckHost.h"
#include "CheckState.h"
#include "Checks.h"

#include <algorithm>
#include <cmath>

namespace checkhost
{
namespace
{
constexpr int blockSize = 512;
// 260 blocks of 512 frames make 133120 frames, about 3.02 s at 44100 Hz.
constexpr int blocks = 260; // three seconds at 44100 Hz

// One event of the phrase, placed by block number and by frame offset inside that block; delta
// must stay below blockSize.
struct MidiAt
{
    int block, delta;
    unsigned char status, data1, data2;
};

// A phrase that reaches every part of the note handling: overlapping notes, a retrigger, pitch bend, sustain.
constexpr MidiAt phrase[] = {
    { 0, 0, 0x90, 60, 100 },  { 5, 100, 0x90, 64, 80 }, { 10, 7, 0x90, 67, 120 },  { 20, 300, 0xe0, 0, 96 },
    { 30, 0, 0xb0, 64, 127 }, { 40, 511, 0x80, 60, 0 }, { 45, 1, 0x90, 64, 0 },    { 60, 250, 0x90, 72, 90 },
    { 80, 0, 0xb0, 64, 0 },   { 100, 0, 0x80, 67, 64 }, { 100, 0, 0x80, 72, 64 },  { 120, 33, 0x90, 48, 127 },
    { 121, 0, 0x90, 48, 60 }, { 150, 0, 0xe0, 0, 64 },  { 200, 400, 0x80, 48, 0 },
};

// Collects the phrase's events for this block in table order and passes them to the plug-in in a
// single effProcessEvents; when a block has no events, nothing is sent.
void sendBlockEvents (const Instance& effect, int block)
{
    std::vector<Vst2::VstMidiEvent> events;
    for (const auto& midi : phrase)
    {
        if (midi.block != block)
            continue;
        Vst2::VstMidiEvent event {};
        event.type = Vst2::kVstMidiType;
        event.byteSize = sizeof (event);
        event.deltaFrames = midi.delta;
        event.midiData[0] = (char) midi.status;
        event.midiData[1] = (char) midi.data1;
        event.midiData[2] = (char) midi.data2;
        events.push_back (event);
    }
    if (events.empty())
        return;

    // The list holds as many pointers as events; the record declares two.
    std::vector<unsigned char> storage (sizeof (Vst2::VstEvents) + events.size() * sizeof (Vst2::VstEvent*));
    auto* list = reinterpret_cast<Vst2::VstEvents*> (storage.data());
    list->numEvents = (Vst2::VstInt32) events.size();
    for (size_t i = 0; i < events.size(); ++i)
        list->events[i] = reinterpret_cast<Vst2::VstEvent*> (&events[i]);
    effect.dispatch (Vst2::effProcessEvents, 0, 0, list);
}
} // namespace

// Sets a state far from the defaults on one instance and reads back its chunk. It loads that chunk
// into a second instance and checks every restored parameter, then writes the chunk out; the
// result is true only while failures() is zero.
bool checkChunk (const std::string& module, const std::string& outFolder)
{
    const auto state = makeCheckState();
    const auto sent = chunkBytes (state);

    const Instance first (module);
    first.setChunk (sent);
    const auto saved = first.chunk();
    // The host wrote the state in the plug-in's own format, so the plug-in gives back the very same bytes.
    expect (saved == sent, "the chunk read back equals the state set (" + std::to_string (saved.size()) + " and "
                               + std::to_string (sent.size()) + " bytes)");
    // The name holds <, & and quotes, and these must come back unchanged from the chunk.
    expectEqual (first.text (Vst2::effGetProgramName), "Check <state> & \"more\"", "program name");

    const Instance second (module);
    second.setChunk (saved);
    expect (second.chunk() == saved, "a second instance gives back the chunk it was given");
    // Parameters 0 to 48 are compared with ==, so each restored float must equal the stored value
    // exactly.
    for (int index = 0; index < 49; ++index)
        expect (second->getParameter (second.get(), index) == state.values[(size_t) index],
                "parameter " + std::to_string (index) + " restored");

    expect (writeFile (outFolder + "/chunk.bin", saved.data(), saved.size()), "chunk.bin written");
    return failures() == 0;
}

bool checkRender (const std::string& module, const std::string& outFolder)
{
    const Instance effect (module);
    effect.setChunk (chunkBytes (makeCheckState()));
    // Sample rate and block size are set before effMainsChanged 1 switches processing on; after
    // the last block, processing is switched off again.
    effect.dispatch (Vst2::effSetSampleRate, 0, 0, nullptr, 44100.0f);
    effect.dispatch (Vst2::effSetBlockSize, 0, blockSize);
    effect.dispatch (Vst2::effMainsChanged, 0, 1);

    // Both channels of each block in turn, left then right.
    std::vector<float> rendered;
    for (int block = 0; block < blocks; ++block)
    {
        sendBlockEvents (effect, block);
        // Filling with NaN means any sample the plug-in leaves unwritten fails the finite check
        // below.
        std::vector<float> left (blockSize, NAN), right (blockSize, NAN);
        float* outputs[] = { left.data(), right.data() };
        // No input buffers are passed; only the two outputs are filled.
        effect->processReplacing (effect.get(), nullptr, outputs, blockSize);
        rendered.insert (rendered.end(), left.begin(), left.end());
        rendered.insert (rendered.end(), right.begin(), right.end());
    }
    effect.dispatch (Vst2::effMainsChanged, 0, 0);

    expect (std::all_of (rendered.begin(), rendered.end(), [] (float s) { return std::isfinite (s); }),
            "every sample finite");
    float peak = 0.0f, sideEnergy = 0.0f;
    for (size_t i = 0; i < rendered.size(); ++i)
        peak = std::max (peak, std::abs (rendered[i]));
    for (size_t block = 0; block < (size_t) blocks; ++block)
        for (size_t i = 0; i < (size_t) blockSize; ++i)
        {
            // Inside rendered, each block takes 2 * blockSize samples: for block 3 the left
            // channel starts at 3072 and the right at 3584.
            const auto side = rendered[block * 2 * blockSize + i] - rendered[(block * 2 + 1) * blockSize + i];
            sideEnergy += side * side;
        }
    expect (peak > 0.01f, "the phrase is heard (peak " + std::to_string (peak) + ")");
    // The sum is above zero only if at least one left sample differs from its right partner.
    expect (sideEnergy > 0.0f, "left and right differ");

    // Raw native floats in the block-by-block left and right layout above, with no header.
    expect (writeFile (outFolder + "/render.f32", rendered.data(), rendered.size() * sizeof (float)),
            "render.f32 written");
    return failures() == 0;
}
} // namespace checkhost
