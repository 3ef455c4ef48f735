#include "SpeechWorker.h"

#include "ImportReplacement.h"
#include "ThreadLocale.h"
#include "WorkerEvents.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <string>
#include <string_view>

namespace {

// How much audio espeak-ng makes before it hands it over.
constexpr int bufferMilliseconds = 50;

// espeak-ng reads its texts with a UTF-8 character type and numbers the C way; the worker
// speaks in this locale whatever the program around the engine has set.
constexpr const char* workerLocale = "C.UTF-8";

// The job the worker is making, for espeak-ng's callback.
thread_local SynthesisJob* currentJob = nullptr;

// Never asks espeak-ng to stop: espeak-ng 1.51 leaks the voice changes still queued when a
// synthesis stops midway. Once the job has ended, the rest of its text is made at full speed
// and dropped; a text is at most max_text_size bytes, so that takes well under a second.
int onSamples(short* samples, int count, espeak_EVENT*)
{
    if (!currentJob || !samples || count <= 0)
        return 0;
    // No exception may unwind through espeak-ng's C code.
    try {
        currentJob->append({reinterpret_cast<const std::int16_t*>(samples), static_cast<std::size_t>(count)});
    } catch (...) {
        currentJob->finish(EngineError::InternalFailure);
    }
    return 0;
}

// Stands in for libpcaudio's search for an audio device: there is none to be had.
void* noAudioDevice(const char*, const char*, const char*)
{
    return nullptr;
}

// espeak-ng 1.51 looks for an audio device whenever its output is set up, even for synchronous
// output, which it never plays: the search connects to the sound server and waits up to 30 s
// for one that does not answer. For this one call that search finds no device.
espeak_ng_STATUS initializeOutputWithoutAudioDevice()
{
    const ImportReplacement noDevice(reinterpret_cast<const void*>(&espeak_ng_InitializeOutput),
                                     "create_audio_device_object",
                                     reinterpret_cast<void*>(&noAudioDevice));
    return espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, bufferMilliseconds, nullptr);
}

// Stands in for espeak-ng's setlocale: its start would set the character type of the whole
// process, which is the program's. The worker has a UTF-8 locale of its own instead.
char* keepProcessLocale(int category, const char* locale)
{
    return locale ? const_cast<char*>(locale) : std::setlocale(category, nullptr);
}

// espeak-ng is started once a process, by the engine or by a program around it that uses it
// too: 1.51 hangs in a second espeak_ng_Terminate, and a second start makes the locks of its
// own thread anew while that thread waits on them.
EngineError loadEspeak()
{
    if (espeak_ng_GetSampleRate() != 0)
        return EngineError::None;
    const ImportReplacement processLocaleKept(
        reinterpret_cast<const void*>(&espeak_ng_Initialize), "setlocale", reinterpret_cast<void*>(&keepProcessLocale));
    espeak_ng_InitializePath(nullptr);
    return espeak_ng_Initialize(nullptr) == ENS_OK ? EngineError::None : EngineError::EngineStartFailed;
}

// Speed 0 to 10 in even steps, 5 being espeak-ng's normal 175 words a minute.
int wordsPerMinute(int speed)
{
    return 80 + 19 * speed;
}

bool sameIgnoringCase(std::string_view left, std::string_view right)
{
    return std::ranges::equal(
        left, right, [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
}

// Asks espeak-ng itself rather than remembering, since the program around the engine may
// have loaded another voice since. Its identifier is the voice's file and variant,
// "sit/cmn+f2" for "cmn+f2".
bool isLoaded(const Voice& voice)
{
    const espeak_VOICE* current = espeak_GetCurrentVoice();
    if (!current || !current->identifier)
        return false;
    std::string_view identifier = current->identifier;
    identifier.remove_prefix(identifier.rfind('/') + 1);
    return sameIgnoringCase(identifier, voice.espeakVoice);
}

// Loading a voice rereads its dictionary, so a voice that is loaded already is kept.
bool loadVoice(const Voice& voice)
{
    return isLoaded(voice) || espeak_ng_SetVoiceByName(std::string(voice.espeakVoice).c_str()) == ENS_OK;
}

// The settings that change the audio and that the engine leaves at espeak-ng's defaults.
constexpr espeak_PARAMETER defaultParameters[]
    = {espeakPUNCTUATION, espeakCAPITALS, espeakWORDGAP, espeakINTONATION, espeakEMPHASIS, espeakLINELENGTH};

bool applyParameters(const SpeechRequest& request)
{
    // espeak-ng keeps each of them, though it answers EINVAL for some that it reads elsewhere.
    for (const espeak_PARAMETER parameter : defaultParameters)
        espeak_ng_SetParameter(parameter, espeak_GetParameter(parameter, 0), 0);
    // Half volume leaves the session's own gain room to grow without clipping.
    constexpr int espeakVolume = 50;
    // A constant pitch of 0 lets the voice's own intonation be.
    return espeak_ng_SetConstF0(0) == ENS_OK
        && espeak_ng_SetParameter(espeakRATE, wordsPerMinute(request.speed), 0) == ENS_OK
        && espeak_ng_SetParameter(espeakVOLUME, espeakVolume, 0) == ENS_OK
        && espeak_ng_SetParameter(espeakPITCH, request.voice->pitch, 0) == ENS_OK
        && espeak_ng_SetParameter(espeakRANGE, request.voice->pitchRange, 0) == ENS_OK;
}

// The program's hooks are its own: none may run on the worker's thread, nor write to the
// program's files. Its URI handler would also take the place of an SSML text's audio elements.
void clearProgramHooks()
{
    espeak_SetUriCallback(nullptr);
    espeak_SetPhonemeCallback(nullptr);
    espeak_ng_SetOutputHooks(nullptr);
    espeak_SetPhonemeTrace(0, nullptr);
}

// What another user left queued in espeak-ng, such as the rest of a text whose playback failed,
// would begin the next synthesis. An empty text makes it to the end, and its audio, coming
// outside any job, is dropped; stopping it instead would leak the voice changes it holds.
bool drainLeftovers()
{
    return espeak_ng_Synthesize("", 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr) == ENS_OK;
}

// espeak-ng is one per process, and the program that loads the engine may use it too: before
// each synthesis, all that the engine relies on is set again, whatever was done since.
bool takeOverEspeak(const SpeechRequest& request)
{
    espeak_SetSynthCallback(onSamples);
    clearProgramHooks();
    return initializeOutputWithoutAudioDevice() == ENS_OK && drainLeftovers() && loadVoice(*request.voice)
        && applyParameters(request)
        // A voice of another rate, such as an MBROLA one, would make audio the engine cannot read.
        && espeak_ng_GetSampleRate() == SpeechWorker::sampleRate;
}

} // namespace

SpeechWorker::~SpeechWorker()
{
    stop();
}

EngineError SpeechWorker::start()
{
    std::promise<EngineError> started;
    auto result = started.get_future();
    m_stopping = false;
    m_thread = std::thread([this, &started] { run(started); });
    const EngineError error = result.get();
    if (error != EngineError::None)
        m_thread.join();
    return error;
}

void SpeechWorker::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        if (m_current)
            m_current->cancel();
        for (const auto& job : m_jobs)
            job->cancel();
        m_jobs.clear();
    }
    m_jobsChanged.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void SpeechWorker::submit(std::shared_ptr<SynthesisJob> job)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping) {
            job->cancel();
            return;
        }
        m_jobs.push_back(std::move(job));
        // A caller that has stopped polling must not keep the new job waiting.
        if (m_current)
            m_current->stopHoldingBack();
    }
    m_jobsChanged.notify_all();
}

void SpeechWorker::run(std::promise<EngineError>& started)
{
    const ThreadLocale locale(workerLocale);
    const EngineError loaded = loadEspeak();
    started.set_value(loaded);
    if (loaded != EngineError::None)
        return;
    while (const auto job = nextJob()) {
        try {
            synthesize(*job);
        } catch (...) {
            job->finish(EngineError::InternalFailure);
        }
        std::lock_guard lock(m_mutex);
        m_current.reset();
    }
}

std::shared_ptr<SynthesisJob> SpeechWorker::nextJob()
{
    std::unique_lock lock(m_mutex);
    m_jobsChanged.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
    if (m_stopping)
        return nullptr;
    m_current = std::move(m_jobs.front());
    m_jobs.pop_front();
    if (!m_jobs.empty())
        m_current->stopHoldingBack();
    return m_current;
}

void SpeechWorker::synthesize(SynthesisJob& job)
{
    if (!job.begin())
        return;
    const SpeechRequest& request = job.request();
    if (!takeOverEspeak(request)) {
        job.finish(EngineError::SynthesisFailed);
        return;
    }
    if (WorkerEvents* events = workerEvents())
        events->synthesisBegun();
    const unsigned int flags = espeakCHARS_UTF8 | (request.ssml ? espeakSSML : 0);
    currentJob = &job;
    const espeak_ng_STATUS status = espeak_ng_Synthesize(
        request.text.c_str(), request.text.size() + 1, 0, POS_CHARACTER, 0, flags, nullptr, nullptr);
    currentJob = nullptr;
    if (WorkerEvents* events = workerEvents())
        events->synthesisSpoken();
    job.finish(status == ENS_OK ? EngineError::None : EngineError::SynthesisFailed);
}
