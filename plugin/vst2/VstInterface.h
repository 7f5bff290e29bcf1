#pragma once

// The VST 2.4 binary interface as hosts and plug-ins exchange it: records, callback types, request codes,
// flags and constants, with the layouts and values the ABI fixes on 64-bit Linux and Windows.
//
// The file includes nothing, so it may be included inside a namespace (the framework's VST wrapper does
// so inside `namespace Vst2`). Every layout below is pinned by the static_asserts at the end.

typedef short VstInt16;
typedef int VstInt32;
typedef long long VstInt64;
// Pointer-wide values are long long on both systems, the framework's pointer_sized_int: its wrapper's callbacks
// are then called through pointers of exactly their own type (long and long long differ as types on Linux).
typedef VstInt64 VstIntPtr;

// The interface version a 2.4 plug-in reports for effGetVstVersion. A macro, as code that includes this
// layer inside a namespace still names it without qualification.
#define kVstVersion 2400

struct AEffect;

typedef VstIntPtr (*audioMasterCallback) (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                          float opt);
typedef VstIntPtr (*AEffectDispatcherProc) (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                            void* ptr, float opt);
typedef void (*AEffectProcessProc) (AEffect* effect, float** inputs, float** outputs, VstInt32 sampleFrames);
typedef void (*AEffectProcessDoubleProc) (AEffect* effect, double** inputs, double** outputs, VstInt32 sampleFrames);
typedef void (*AEffectSetParameterProc) (AEffect* effect, VstInt32 index, float parameter);
typedef float (*AEffectGetParameterProc) (AEffect* effect, VstInt32 index);

// 'VstP' with the first character in the most significant byte.
enum
{
    kEffectMagic = 0x56737450
};

// The record a plug-in hands to its host; the host reads the fields and calls through the pointers.
struct AEffect
{
    VstInt32 magic;                   // kEffectMagic
    AEffectDispatcherProc dispatcher; // every request with an opcode (AEffectOpcodes, AEffectXOpcodes)
    AEffectProcessProc process;       // accumulating process call, unused since 2.4
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 numInputs;
    VstInt32 numOutputs;
    VstInt32 flags;         // VstAEffectFlags
    VstIntPtr resvd1;       // reserved for the host, zero
    VstIntPtr resvd2;       // reserved for the host, zero
    VstInt32 initialDelay;  // latency in samples
    VstInt32 realQualities; // unused
    VstInt32 offQualities;  // unused
    float ioRatio;          // unused
    void* object;           // the plug-in's own object
    void* user;             // free for the host
    VstInt32 uniqueID;      // four-character code, first character in the most significant byte
    VstInt32 version;       // plug-in version
    AEffectProcessProc processReplacing;
    AEffectProcessDoubleProc processDoubleReplacing;
    char future[56]; // reserved, zero
};

enum VstAEffectFlags
{
    effFlagsHasEditor = 1 << 0,
    effFlagsHasClip = 1 << 1, // unused since 2.4
    effFlagsHasVu = 1 << 2,   // unused since 2.4
    effFlagsCanMono = 1 << 3, // unused since 2.4
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsExtIsAsync = 1 << 10,   // unused since 2.4
    effFlagsExtHasBuffer = 1 << 11, // unused since 2.4
    effFlagsCanDoubleReplacing = 1 << 12
};

// Requests from host to plug-in through AEffect::dispatcher, first group (VST 1).
enum AEffectOpcodes
{
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effGetVu = 9, // unused since 2.4
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    effMainsChanged = 12,
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditDraw = 16,  // unused since 2.4
    effEditMouse = 17, // unused since 2.4
    effEditKey = 18,   // unused since 2.4
    effEditIdle = 19,
    effEditTop = 20,   // unused since 2.4
    effEditSleep = 21, // unused since 2.4
    effIdentify = 22,  // unused since 2.4
    effGetChunk = 23,
    effSetChunk = 24,
    effNumOpcodes
};

// Requests from host to plug-in, second group (VST 2), continuing the numbering of the first.
enum AEffectXOpcodes
{
    effProcessEvents = 25,
    effCanBeAutomated = 26,
    effString2Parameter = 27,
    effGetNumProgramCategories = 28, // unused since 2.4
    effGetProgramNameIndexed = 29,
    effCopyProgram = 30,   // unused since 2.4
    effConnectInput = 31,  // unused since 2.4
    effConnectOutput = 32, // unused since 2.4
    effGetInputProperties = 33,
    effGetOutputProperties = 34,
    effGetPlugCategory = 35,
    effGetCurrentPosition = 36,   // unused since 2.4
    effGetDestinationBuffer = 37, // unused since 2.4
    effOfflineNotify = 38,
    effOfflinePrepare = 39,
    effOfflineRun = 40,
    effProcessVarIo = 41,
    effSetSpeakerArrangement = 42,
    effSetBlockSizeAndSampleRate = 43, // unused since 2.4
    effSetBypass = 44,
    effGetEffectName = 45,
    effGetErrorText = 46, // unused since 2.4
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    effVendorSpecific = 50,
    effCanDo = 51,
    effGetTailSize = 52,
    effIdle = 53,            // unused since 2.4
    effGetIcon = 54,         // unused since 2.4
    effSetViewPosition = 55, // unused since 2.4
    effGetParameterProperties = 56,
    effKeysRequired = 57, // unused since 2.4
    effGetVstVersion = 58,
    effEditKeyDown = 59,
    effEditKeyUp = 60,
    effSetEditKnobMode = 61,
    effGetMidiProgramName = 62,
    effGetCurrentMidiProgram = 63,
    effGetMidiProgramCategory = 64,
    effHasMidiProgramsChanged = 65,
    effGetMidiKeyName = 66,
    effBeginSetProgram = 67,
    effEndSetProgram = 68,
    effGetSpeakerArrangement = 69,
    effShellGetNextPlugin = 70,
    effStartProcess = 71,
    effStopProcess = 72,
    effSetTotalSampleToProcess = 73,
    effSetPanLaw = 74,
    effBeginLoadBank = 75,
    effBeginLoadProgram = 76,
    effSetProcessPrecision = 77,
    effGetNumMidiInputChannels = 78,
    effGetNumMidiOutputChannels = 79
};

// Requests from plug-in to host through audioMasterCallback, first group (VST 1).
enum AudioMasterOpcodes
{
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterCurrentId = 2,
    audioMasterIdle = 3,
    audioMasterPinConnected = 4 // unused since 2.4
};

// Requests from plug-in to host, second group (VST 2); code 5 was never assigned.
enum AudioMasterOpcodesX
{
    audioMasterWantMidi = 6, // unused since 2.4
    audioMasterGetTime = 7,
    audioMasterProcessEvents = 8,
    audioMasterSetTime = 9,                      // unused since 2.4
    audioMasterTempoAt = 10,                     // unused since 2.4
    audioMasterGetNumAutomatableParameters = 11, // unused since 2.4
    audioMasterGetParameterQuantization = 12,    // unused since 2.4
    audioMasterIOChanged = 13,
    audioMasterNeedIdle = 14, // unused since 2.4
    audioMasterSizeWindow = 15,
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,
    audioMasterGetInputLatency = 18,
    audioMasterGetOutputLatency = 19,
    audioMasterGetPreviousPlug = 20,         // unused since 2.4
    audioMasterGetNextPlug = 21,             // unused since 2.4
    audioMasterWillReplaceOrAccumulate = 22, // unused since 2.4
    audioMasterGetCurrentProcessLevel = 23,
    audioMasterGetAutomationState = 24,
    audioMasterOfflineStart = 25,
    audioMasterOfflineRead = 26,
    audioMasterOfflineWrite = 27,
    audioMasterOfflineGetCurrentPass = 28,
    audioMasterOfflineGetCurrentMetaPass = 29,
    audioMasterSetOutputSampleRate = 30,         // unused since 2.4
    audioMasterGetOutputSpeakerArrangement = 31, // unused since 2.4
    audioMasterGetVendorString = 32,
    audioMasterGetProductString = 33,
    audioMasterGetVendorVersion = 34,
    audioMasterVendorSpecific = 35,
    audioMasterSetIcon = 36, // unused since 2.4
    audioMasterCanDo = 37,
    audioMasterGetLanguage = 38,
    audioMasterOpenWindow = 39,  // unused since 2.4
    audioMasterCloseWindow = 40, // unused since 2.4
    audioMasterGetDirectory = 41,
    audioMasterUpdateDisplay = 42,
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44,
    audioMasterOpenFileSelector = 45,
    audioMasterCloseFileSelector = 46,
    audioMasterEditFile = 47,                  // unused since 2.4
    audioMasterGetChunkFile = 48,              // unused since 2.4
    audioMasterGetInputSpeakerArrangement = 49 // unused since 2.4
};

// What audioMasterGetCurrentProcessLevel answers.
enum VstProcessLevels
{
    kVstProcessLevelUnknown = 0,
    kVstProcessLevelUser = 1,
    kVstProcessLevelRealtime = 2,
    kVstProcessLevelPrefetch = 3,
    kVstProcessLevelOffline = 4
};

enum VstProcessPrecision
{
    kVstProcessPrecision32 = 0,
    kVstProcessPrecision64 = 1
};

// Buffer sizes in bytes, terminating zero included, that the interface promises for text requests.
enum VstStringConstants
{
    kVstMaxProgNameLen = 24,
    kVstMaxParamStrLen = 8,
    kVstMaxVendorStrLen = 64,
    kVstMaxProductStrLen = 64,
    kVstMaxEffectNameLen = 32
};

enum Vst2StringConstants
{
    kVstMaxNameLen = 64,
    kVstMaxLabelLen = 64,
    kVstMaxShortLabelLen = 8,
    kVstMaxCategLabelLen = 24,
    kVstMaxFileNameLen = 100
};

// What effGetPlugCategory answers.
enum VstPlugCategory
{
    kPlugCategUnknown = 0,
    kPlugCategEffect,
    kPlugCategSynth,
    kPlugCategAnalysis,
    kPlugCategMastering,
    kPlugCategSpacializer,
    kPlugCategRoomFx,
    kPlugSurroundFx,
    kPlugCategRestoration,
    kPlugCategOfflineProcess,
    kPlugCategShell,
    kPlugCategGenerator,
    kPlugCategMaxCount
};

// The rectangle effEditGetRect hands back, in pixels.
struct ERect
{
    VstInt16 top;
    VstInt16 left;
    VstInt16 bottom;
    VstInt16 right;
};

//==============================================================================
// Events: effProcessEvents (host to plug-in) and audioMasterProcessEvents (plug-in to host).

enum VstEventTypes
{
    kVstMidiType = 1,
    kVstAudioType = 2,     // unused since 2.4
    kVstVideoType = 3,     // unused since 2.4
    kVstParameterType = 4, // unused since 2.4
    kVstTriggerType = 5,   // unused since 2.4
    kVstSysExType = 6
};

// The common head of every event; byteSize counts the bytes after byteSize itself.
struct VstEvent
{
    VstInt32 type;
    VstInt32 byteSize;
    VstInt32 deltaFrames; // sample offset inside the current block
    VstInt32 flags;
    char data[16];
};

// A list of event pointers; the array really holds numEvents entries.
struct VstEvents
{
    VstInt32 numEvents;
    VstIntPtr reserved;
    VstEvent* events[2];
};

enum VstMidiEventFlags
{
    kVstMidiEventIsRealtime = 1 << 0
};

struct VstMidiEvent
{
    VstInt32 type; // kVstMidiType
    VstInt32 byteSize;
    VstInt32 deltaFrames;
    VstInt32 flags;      // VstMidiEventFlags
    VstInt32 noteLength; // in samples, 0 if unknown
    VstInt32 noteOffset;
    char midiData[4]; // one to three MIDI bytes, the rest zero
    char detune;      // cents, -64..63
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

struct VstMidiSysexEvent
{
    VstInt32 type; // kVstSysExType
    VstInt32 byteSize;
    VstInt32 deltaFrames;
    VstInt32 flags;
    VstInt32 dumpBytes;
    VstIntPtr resvd1;
    char* sysexDump;
    VstIntPtr resvd2;
};

//==============================================================================
// Transport, answered by the host to audioMasterGetTime.

enum VstTimeInfoFlags
{
    kVstTransportChanged = 1,
    kVstTransportPlaying = 1 << 1,
    kVstTransportCycleActive = 1 << 2,
    kVstTransportRecording = 1 << 3,
    kVstAutomationWriting = 1 << 6,
    kVstAutomationReading = 1 << 7,
    kVstNanosValid = 1 << 8,
    kVstPpqPosValid = 1 << 9,
    kVstTempoValid = 1 << 10,
    kVstBarsValid = 1 << 11,
    kVstCyclePosValid = 1 << 12,
    kVstTimeSigValid = 1 << 13,
    kVstSmpteValid = 1 << 14,
    kVstClockValid = 1 << 15
};

enum VstSmpteFrameRate
{
    kVstSmpte24fps = 0,
    kVstSmpte25fps = 1,
    kVstSmpte2997fps = 2,
    kVstSmpte30fps = 3,
    kVstSmpte2997dfps = 4,
    kVstSmpte30dfps = 5,
    kVstSmpteFilm16mm = 6,
    kVstSmpteFilm35mm = 7,
    kVstSmpte239fps = 10,
    kVstSmpte249fps = 11,
    kVstSmpte599fps = 12,
    kVstSmpte60fps = 13
};

struct VstTimeInfo
{
    double samplePos;
    double sampleRate;
    double nanoSeconds;
    double ppqPos;
    double tempo;
    double barStartPos;
    double cycleStartPos;
    double cycleEndPos;
    VstInt32 timeSigNumerator;
    VstInt32 timeSigDenominator;
    VstInt32 smpteOffset;
    VstInt32 smpteFrameRate; // VstSmpteFrameRate
    VstInt32 samplesToNextClock;
    VstInt32 flags; // VstTimeInfoFlags
};

//==============================================================================
// Pins and speakers: effGetInputProperties, effGetOutputProperties, effSetSpeakerArrangement.

enum VstPinPropertiesFlags
{
    kVstPinIsActive = 1 << 0,
    kVstPinIsStereo = 1 << 1,
    kVstPinUseSpeaker = 1 << 2
};

struct VstPinProperties
{
    char label[kVstMaxLabelLen];
    VstInt32 flags;           // VstPinPropertiesFlags
    VstInt32 arrangementType; // VstSpeakerArrangementType
    char shortLabel[kVstMaxShortLabelLen];
    char future[48];
};

enum VstSpeakerType
{
    kSpeakerUndefined = 0x7fffffff,
    kSpeakerM = 0,
    kSpeakerL,
    kSpeakerR,
    kSpeakerC,
    kSpeakerLfe,
    kSpeakerLs,
    kSpeakerRs,
    kSpeakerLc,
    kSpeakerRc,
    kSpeakerS,
    kSpeakerCs = kSpeakerS,
    kSpeakerSl,
    kSpeakerSr,
    kSpeakerTm,
    kSpeakerTfl,
    kSpeakerTfc,
    kSpeakerTfr,
    kSpeakerTrl,
    kSpeakerTrc,
    kSpeakerTrr,
    kSpeakerLfe2
};

enum VstSpeakerArrangementType
{
    kSpeakerArrUserDefined = -2,
    kSpeakerArrEmpty = -1,
    kSpeakerArrMono = 0,
    kSpeakerArrStereo,
    kSpeakerArrStereoSurround,
    kSpeakerArrStereoCenter,
    kSpeakerArrStereoSide,
    kSpeakerArrStereoCLfe,
    kSpeakerArr30Cine,
    kSpeakerArr30Music,
    kSpeakerArr31Cine,
    kSpeakerArr31Music,
    kSpeakerArr40Cine,
    kSpeakerArr40Music,
    kSpeakerArr41Cine,
    kSpeakerArr41Music,
    kSpeakerArr50,
    kSpeakerArr51,
    kSpeakerArr60Cine,
    kSpeakerArr60Music,
    kSpeakerArr61Cine,
    kSpeakerArr61Music,
    kSpeakerArr70Cine,
    kSpeakerArr70Music,
    kSpeakerArr71Cine,
    kSpeakerArr71Music,
    kSpeakerArr80Cine,
    kSpeakerArr80Music,
    kSpeakerArr81Cine,
    kSpeakerArr81Music,
    kSpeakerArr102,
    kNumSpeakerArr
};

struct VstSpeakerProperties
{
    float azimuth;   // radians
    float elevation; // radians
    float radius;    // metres
    float reserved;
    char name[kVstMaxNameLen];
    VstInt32 type; // VstSpeakerType
    char future[28];
};

// Holds numChannels speakers; an arrangement of more than eight is allocated with room for them.
struct VstSpeakerArrangement
{
    VstInt32 type; // VstSpeakerArrangementType
    VstInt32 numChannels;
    VstSpeakerProperties speakers[8];
};

//==============================================================================
// The layouts hosts built against: 64-bit pointers, natural alignment (which equals 8-byte packing here).
static_assert (sizeof (void*) == 8, "this layer describes the 64-bit interface");
static_assert (sizeof (VstInt16) == 2 && sizeof (VstInt32) == 4 && sizeof (VstInt64) == 8
                   && sizeof (VstIntPtr) == sizeof (void*),
               "integer widths");
static_assert (sizeof (AEffect) == 192, "AEffect layout");
static_assert (__builtin_offsetof(AEffect, flags) == 56 && __builtin_offsetof(AEffect, resvd1) == 64
                   && __builtin_offsetof(AEffect, object) == 96 && __builtin_offsetof(AEffect, uniqueID) == 112
                   && __builtin_offsetof(AEffect, processReplacing) == 120
                   && __builtin_offsetof(AEffect, future) == 136,
               "AEffect field offsets");
static_assert (sizeof (ERect) == 8, "ERect layout");
static_assert (sizeof (VstEvent) == 32 && sizeof (VstMidiEvent) == 32 && sizeof (VstMidiSysexEvent) == 48,
               "event layouts");
static_assert (__builtin_offsetof(VstEvents, events) == 16, "VstEvents layout");
static_assert (__builtin_offsetof(VstMidiEvent, midiData) == 24, "VstMidiEvent layout");
static_assert (sizeof (VstTimeInfo) == 88 && __builtin_offsetof(VstTimeInfo, timeSigNumerator) == 64,
               "VstTimeInfo layout");
static_assert (sizeof (VstPinProperties) == 128, "VstPinProperties layout");
static_assert (sizeof (VstSpeakerProperties) == 112 && sizeof (VstSpeakerArrangement) == 904, "speaker layouts");
