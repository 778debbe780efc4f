/* The stage's MIDI keyboard. The stage's machine has no sound cards, and so no ALSA sequencer
 * for a keyboard to sit on: this library stands in the place of RtMidi for the program alone
 * and offers it one input, "Evening Keys", whose messages the steps write, three bytes each, into
 * the FIFO named by EVENING_KEYS. Everything from the program's list of inputs on is the
 * program's own. */
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <rtmidi/rtmidi_c.h>

static const char kName[] = "Evening Keys";

struct Keys {
  RtMidiCCallback callback;
  void* data;
  pthread_t thread;
  int fifo;
  int stop[2];
};

static void* Play(void* arg) {
  struct Keys* k = arg;
  unsigned char message[3];
  size_t have = 0;
  for (;;) {
    struct pollfd fds[2] = {{k->fifo, POLLIN, 0}, {k->stop[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0 || fds[1].revents) return NULL;
    const ssize_t n = read(k->fifo, message + have, sizeof message - have);
    if (n <= 0) continue;
    have += (size_t)n;
    if (have < sizeof message) continue;
    have = 0;
    if (k->callback) k->callback(0.0, message, sizeof message, k->data);
  }
}

RtMidiInPtr rtmidi_in_create(enum RtMidiApi api, const char* clientName, unsigned int queueSizeLimit) {
  (void)api, (void)clientName, (void)queueSizeLimit;
  struct RtMidiWrapper* w = calloc(1, sizeof *w);
  struct Keys* k = calloc(1, sizeof *k);
  k->fifo = -1;
  w->ptr = k;
  w->ok = true;
  w->msg = "";
  return w;
}

void rtmidi_close_port(RtMidiPtr device) {
  struct Keys* k = device->ptr;
  if (k->fifo < 0) return;
  if (write(k->stop[1], "x", 1) == 1) pthread_join(k->thread, NULL);
  close(k->stop[0]);
  close(k->stop[1]);
  close(k->fifo);
  k->fifo = -1;
}

void rtmidi_in_free(RtMidiInPtr device) {
  rtmidi_close_port(device);
  free(device->ptr);
  free(device);
}

unsigned int rtmidi_get_port_count(RtMidiPtr device) {
  (void)device;
  return 1;
}

int rtmidi_get_port_name(RtMidiPtr device, unsigned int portNumber, char* bufOut, int* bufLen) {
  (void)device;
  if (portNumber != 0) return -1;
  if (!bufOut) {
    *bufLen = (int)sizeof kName;
    return 0;
  }
  snprintf(bufOut, (size_t)*bufLen, "%s", kName);
  return (int)strlen(bufOut);
}

void rtmidi_open_port(RtMidiPtr device, unsigned int portNumber, const char* portName) {
  (void)portName;
  struct Keys* k = device->ptr;
  const char* path = getenv("EVENING_KEYS");
  device->ok = false;
  if (portNumber != 0 || k->fifo >= 0 || !path) return;
  /* Read and written here: the FIFO never ends while the steps open and close it. */
  k->fifo = open(path, O_RDWR | O_CLOEXEC);
  if (k->fifo < 0) return;
  if (pipe(k->stop) != 0) {
    close(k->fifo);
    k->fifo = -1;
    return;
  }
  pthread_create(&k->thread, NULL, Play, k);
  device->ok = true;
}

void rtmidi_in_set_callback(RtMidiInPtr device, RtMidiCCallback callback, void* userData) {
  struct Keys* k = device->ptr;
  k->callback = callback;
  k->data = userData;
}

void rtmidi_in_cancel_callback(RtMidiInPtr device) {
  struct Keys* k = device->ptr;
  k->callback = NULL;
}

void rtmidi_in_ignore_types(RtMidiInPtr device, bool midiSysex, bool midiTime, bool midiSense) {
  (void)device, (void)midiSysex, (void)midiTime, (void)midiSense;
}
