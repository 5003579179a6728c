// cairo (with fontconfig and FreeType behind it), loaded when a figure is
// first drawn: a run without a figure starts and ends without it, and a
// machine without it runs everything else.
#pragma once

#include <cairo-pdf.h>
#include <cairo.h>

#include <string>

#include "base/library_loading.h"

#define VERTAL_CAIRO_FUNCTIONS(F)                                                                    \
  F(cairo_close_path) F(cairo_create) F(cairo_destroy) F(cairo_fill) F(cairo_font_extents)         \
  F(cairo_font_options_create) F(cairo_font_options_destroy) F(cairo_font_options_set_hint_metrics) \
  F(cairo_font_options_set_hint_style) F(cairo_image_surface_create) F(cairo_image_surface_get_data)  \
  F(cairo_image_surface_get_stride) F(cairo_surface_flush) F(cairo_line_to) F(cairo_move_to) \
  F(cairo_new_path) F(cairo_paint) F(cairo_pdf_surface_create_for_stream) F(cairo_pdf_surface_set_metadata) \
  F(cairo_restore) F(cairo_rotate) F(cairo_save) F(cairo_scale) F(cairo_select_font_face)             \
  F(cairo_set_dash) F(cairo_set_font_options) F(cairo_set_font_size) F(cairo_set_line_cap)           \
  F(cairo_set_line_join) F(cairo_set_line_width) F(cairo_set_source_rgba) F(cairo_show_text)         \
  F(cairo_status) F(cairo_status_to_string) F(cairo_stroke) F(cairo_surface_destroy)                 \
  F(cairo_surface_finish) F(cairo_surface_status)               \
  F(cairo_text_extents) F(cairo_translate)

VERTAL_LIBRARY_FUNCTIONS(CairoLibrary, VERTAL_CAIRO_FUNCTIONS);

// The library's functions, loaded at the first call and kept; nullptr,
// with the loader's reason in `detail`, when it cannot be had.
const CairoLibrary* LoadCairo(std::string& detail);
