/* The yardstick of scripts/bench-run: a full-screen SDL2 program that only clears a 1024 x 768
 * frame and presents it through SDL's renderer 25 times a second.
 * Usage: trivial_renderer SECONDS */
#include <SDL.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

enum { kWidth = 1024, kHeight = 768, kFrameMs = 40 };

int main(int argc, char** argv) {
  const Uint32 seconds = argc > 1 ? (Uint32)atoi(argv[1]) : 20;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    fprintf(stderr, "trivial_renderer: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("trivial", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth,
                                        kHeight, SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : NULL;
  SDL_Texture* texture =
      renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight)
               : NULL;
  Uint32* pixels = malloc((size_t)kWidth * kHeight * sizeof *pixels);
  if (texture == NULL || pixels == NULL) {
    fprintf(stderr, "trivial_renderer: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RenderSetLogicalSize(renderer, kWidth, kHeight); /* scaled to the screen, aspect kept */
  const Uint32 start = SDL_GetTicks();
  Uint32 next = start;
  Uint32 frame = 0;
  int running = 1;
  while (running && SDL_GetTicks() - start < seconds * 1000) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) running = 0;
    }
    /* Never black, so an observer can tell the first frame from an empty screen. */
    const Uint32 colour = 0xFF203040u + (frame++ & 0x1F);
    for (size_t i = 0; i < (size_t)kWidth * kHeight; ++i) pixels[i] = colour;
    SDL_UpdateTexture(texture, NULL, pixels, kWidth * (int)sizeof *pixels);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, NULL, NULL);
    SDL_RenderPresent(renderer);
    next += kFrameMs;
    const Uint32 now = SDL_GetTicks();
    if ((Sint32)(next - now) > 0) SDL_Delay(next - now);
    else next = now;
  }
  free(pixels);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
