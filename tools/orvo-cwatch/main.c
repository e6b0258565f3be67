/* orvo-cwatch: a small program in plain C on the library's C interface. It
   connects to the device service (or its simulator) named by the registry
   store, and prints for each training computer that is mounted its model,
   identifier, features and exercise count. It ends when --units N units have
   come and gone, or after --seconds S (default 60).

   The mounter's callbacks run on the library's threads and must not wait
   for the unit there, so the connected callback only hands the monitor over;
   the main thread reads it, and the disconnected callback waits until the
   main thread is done with the monitor that goes. */
#define _POSIX_C_SOURCE 200809L
#include "liborvo/orvo.h"

#include <errno.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { CwatchMostPending = 16 };

static const char* const CwatchFeatureNames[22] = {
    "exercise", "heartrate", "activity", "summary",  "aptrix", "calmur",      "user",  "logo",
    "cardio",   "strength",  "circuit",  "varnel",   "zone",   "consumption", "speed", "distance",
    "cadence",  "power",     "focus",    "calendar", "clock",  "zone trainer"};

typedef struct CwatchState {
    pthread_mutex_t mutex;
    pthread_cond_t changed;
    const void* pending[CwatchMostPending];
    unsigned pendingCount;
    const void* reading; /* the monitor the main thread reads now */
    unsigned gone;
} CwatchState;

static void cwatchConnected(const void* monitor, void* user) {
    CwatchState* state = (CwatchState*)user;
    pthread_mutex_lock(&state->mutex);
    if (state->pendingCount < CwatchMostPending)
        state->pending[state->pendingCount++] = monitor;
    pthread_cond_broadcast(&state->changed);
    pthread_mutex_unlock(&state->mutex);
}

static void cwatchDisconnected(const void* monitor, void* user) {
    CwatchState* state = (CwatchState*)user;
    unsigned i;
    pthread_mutex_lock(&state->mutex);
    /* Not read yet: it is dropped. Being read: the handle stays valid until
       this callback returns, so wait for the reader. */
    for (i = 0; i < state->pendingCount; ++i) {
        if (state->pending[i] == monitor) {
            memmove(&state->pending[i], &state->pending[i + 1],
                    (state->pendingCount - i - 1) * sizeof state->pending[0]);
            --state->pendingCount;
            break;
        }
    }
    while (state->reading == monitor)
        pthread_cond_wait(&state->changed, &state->mutex);
    ++state->gone;
    pthread_cond_broadcast(&state->changed);
    pthread_mutex_unlock(&state->mutex);
}

/* The text of a string handle, cut to the buffer. */
static void cwatchText(const void* string, char* out, size_t room) {
    unsigned length = 0;
    char* text;
    out[0] = '\0';
    if (!string || !OrvoGetStringLength(string, &length))
        return;
    text = calloc((size_t)length + 1, 1);
    if (!text)
        return;
    if (OrvoGetString(string, text)) {
        strncpy(out, text, room - 1);
        out[room - 1] = '\0';
    }
    free(text);
}

static void cwatchPrint(const void* monitor) {
    char model[64] = "", identifier[64] = "";
    const void* info = NULL;
    const void* handle = NULL;
    unsigned features[22];
    unsigned count, i;

    if (OrvoGetMonitorInfo(monitor, &info) && OrvoGetMonitorInfoModel(info, &handle))
        cwatchText(handle, model, sizeof model);
    if (OrvoGetMonitorIdentifier(monitor, &handle))
        cwatchText(handle, identifier, sizeof identifier);
    else
        snprintf(identifier, sizeof identifier, "(not read: code %u)",
                 (unsigned)OrvoGetLastError());
    printf("mounted: %s, identifier %s\n", model[0] ? model : "(no model)", identifier);
    count = OrvoGetMonitorFeatures(monitor, features);
    printf("  features:");
    for (i = 0; i < count; ++i)
        printf("%s %s", i ? "," : "", features[i] < 22 ? CwatchFeatureNames[features[i]] : "?");
    printf("\n");
    if (OrvoMonitorHasExerciseFeature(monitor)) {
        const void* exercises = NULL;
        if (OrvoGetMonitorExerciseCollection(monitor, &exercises))
            printf("  exercises: %u\n", OrvoGetExerciseCollectionSize(exercises));
        else
            printf("  exercises: not read (code %u)\n", (unsigned)OrvoGetLastError());
    } else {
        printf("  exercises: none kept by this model\n");
    }
    fflush(stdout);
}

static int cwatchUsage(void) {
    fprintf(stderr, "usage: orvo-cwatch [--seconds S] [--units N]\n");
    return 2;
}

int main(int argc, char** argv) {
    CwatchState state;
    struct timespec deadline;
    long seconds = 60, units = 0;
    int i, status = 0;
    void* mounter;

    for (i = 1; i < argc; i += 2) {
        char* end = NULL;
        long value;
        if (i + 1 >= argc)
            return cwatchUsage();
        value = strtol(argv[i + 1], &end, 10);
        if (!end || *end != '\0' || value < 0 || value > 86400)
            return cwatchUsage();
        if (strcmp(argv[i], "--seconds") == 0)
            seconds = value;
        else if (strcmp(argv[i], "--units") == 0)
            units = value;
        else
            return cwatchUsage();
    }

    memset(&state, 0, sizeof state);
    pthread_mutex_init(&state.mutex, NULL);
    pthread_cond_init(&state.changed, NULL);
    mounter = OrvoCreateMonitorMounter(cwatchConnected, cwatchDisconnected, NULL, NULL, NULL, NULL,
                                       NULL, &state, &state, NULL, NULL, NULL, NULL, NULL);
    if (!mounter) {
        fprintf(stderr, "orvo-cwatch: no device service (code %u)\n", (unsigned)OrvoGetLastError());
        return 1;
    }
    printf("orvo-cwatch: connected to the device service\n");
    fflush(stdout);

    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += seconds;
    pthread_mutex_lock(&state.mutex);
    for (;;) {
        if (units > 0 && state.gone >= (unsigned long)units)
            break;
        if (state.pendingCount > 0) {
            const void* monitor = state.pending[0];
            memmove(&state.pending[0], &state.pending[1],
                    (state.pendingCount - 1) * sizeof state.pending[0]);
            --state.pendingCount;
            state.reading = monitor;
            pthread_mutex_unlock(&state.mutex);
            cwatchPrint(monitor);
            pthread_mutex_lock(&state.mutex);
            state.reading = NULL;
            pthread_cond_broadcast(&state.changed);
            continue;
        }
        if (pthread_cond_timedwait(&state.changed, &state.mutex, &deadline) == ETIMEDOUT) {
            if (units > 0)
                status = 1;
            break;
        }
    }
    printf("orvo-cwatch: %u unit(s) came and went\n", state.gone);
    pthread_mutex_unlock(&state.mutex);
    if (OrvoDeleteMonitorMounter(mounter) != 0)
        status = 1;
    pthread_cond_destroy(&state.changed);
    pthread_mutex_destroy(&state.mutex);
    return status;
}
