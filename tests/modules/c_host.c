// A host that knows the library by its binary conventions alone: it calls by slot number and reads
// messages by offset. It scans and cleans item 7 and writes what it sees to the file it is given.
#include <windows.h>

#include <stdint.h>
#include <stdio.h>
#include <string.h>

// The object's first word points to its table of functions. The object itself is passed as the
// first argument, as a C++ method expects.
#define SLOT(object, number, ...) ((uint32_t(__stdcall*)(__VA_ARGS__))(*(void***)(object))[number])

static FILE* out;

static uint32_t Word(const char* message, int offset) {
  uint32_t word;
  memcpy(&word, message + offset, sizeof word);
  return word;
}

static void __stdcall OnMessage(void* self, const char* message, uint32_t reserved) {
  (void)self;
  const uint32_t type = Word(message, 0);
  // Type 5 holds text pointers from offset 16 to its end, types 7 and 106 a single one at 32, and
  // other types none. A type 5 message of 24 bytes thus prints numbers from 8 and 12 and texts
  // from 16 and 20.
  const int text_offset = type == 5 ? 16 : type == 7 || type == 106 ? 32 : 0;
  // Adding reserved makes a value other than 0 show up as a wrong type.
  fprintf(out, "%u:", type + reserved);
  for (int offset = 8; offset < (int)Word(message, 4); offset += 4) {
    if (offset == text_offset || (type == 5 && offset > text_offset)) {
      fprintf(out, " '%ls'", (const wchar_t*)Word(message, offset));
    } else {
      fprintf(out, " %u", Word(message, offset));
    }
  }
  fputc('\n', out);
}

static void __stdcall OnProgress(void* self, uint32_t percent) {
  (void)self;
  fprintf(out, "progress %u\n", percent);
}

// Only the low byte is the answer.
static uint32_t __stdcall IsCancelled(void* self) {
  (void)self;
  // A caller that tested the whole word would take this for a yes and stop the scan.
  return 0xFFFFFF00;
}

int main(int argc, char** argv) {
  static const GUID engine_id = {
      0x236F4609, 0x469C, 0x473A, {0xAF, 0xAD, 0x5D, 0x75, 0x8B, 0xD5, 0xCE, 0x1B}};
  void* slots[] = {OnMessage, OnMessage, OnProgress, IsCancelled};
  // callback is itself the object: its one word points to the table, and its address is what slot
  // 22 is given.
  void** callback = slots;
  void* const get_interface = GetProcAddress(LoadLibraryA("ZJunkSweep.dll"), "GetInterface");
  void* engine = NULL;
  if (argc != 2 || (out = fopen(argv[1], "w")) == NULL || get_interface == NULL ||
      !((BOOL(__stdcall*)(const GUID*, void**))get_interface)(&engine_id, &engine)) {
    return 1;
  }

  uint32_t failed = 0;
  uint32_t state = 0;
  uint64_t found = 0;
  // Starts at 1, so that a 0 in the output must have come from the engine.
  uint64_t remaining = 1;
  SLOT(engine, 22, void*, void*)(engine, &callback);
  failed |= SLOT(engine, 0, void*)(engine);
  failed |= SLOT(engine, 10, void*, uint32_t)(engine, 7);
  failed |= SLOT(engine, 11, void*)(engine);
  failed |= SLOT(engine, 12, void*, uint32_t, uint64_t*)(engine, 7, &found);
  failed |= SLOT(engine, 18, void*, uint32_t, uint32_t)(engine, 7, 2);
  failed |= SLOT(engine, 20, void*)(engine);
  failed |= SLOT(engine, 3, void*, uint32_t*)(engine, &state);
  failed |= SLOT(engine, 42, void*, uint64_t*)(engine, &remaining);
  failed |= SLOT(engine, 46, void*, uint32_t, uint32_t)(engine, 0, 0);
  fprintf(out, "version %u, state %u, found %u, remaining %u\n", SLOT(engine, 32, void*)(engine),
          state, (uint32_t)found, (uint32_t)remaining);
  failed |= SLOT(engine, 1, void*)(engine);
  // The answers 2, 1 and 0 are those of a reference count that stood at 1, so the last call gives
  // up the engine.
  failed |= SLOT(engine, 23, void*)(engine) != 2;
  failed |= SLOT(engine, 24, void*)(engine) != 1;
  failed |= SLOT(engine, 24, void*)(engine);
  // fclose writes out what is still buffered, so its failure counts as well.
  return fclose(out) != 0 || failed != 0;
}
