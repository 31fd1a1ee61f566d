/*
 * Builds the list of icon files by joining two tables. subjects() holds each picture once, without
 * colour, and the rows in iconFiles() say which files are made from a picture and in which inks.
 * One picture can therefore serve several themes and hover states, and an edit to it reaches all
 * of its files. The two start backdrops are drawn separately by backdrop() and added at the end.
 * The result is only data: nothing here writes SVG text or touches the disk.
 */
#include "Icons.h"

#include "Lettering.h"

#include <cstdio>
#include <map>
#include <stdexcept>

namespace {

// Inks of the icon files; the suffix of a file's name says which it takes.
const std::string light = "#f8f8f8";        // "_light" files, and "hard.svg"
// svgText pastes an ink into the file exactly as spelled here, so even a change from capitals to
// small letters would alter the output bytes while the colour stayed the same.
const std::string lightSoft = "#DDDDDD";    // "_light" eye, package and magnifier
const std::string grey = "#888888";         // "_dark" files of sort, invert, mosaic, select, close, trash
const std::string greyDeep = "#666666";     // "_dark" eye, package, Hard and Organic
const std::string black = "#000000";        // "magnify_dark.svg", "eye-off-outline.svg"
const std::string slate = "#7a8597";        // "_dark_lt" files of the light theme
const std::string slateDeep = "#476a7d";    // "close_dark_lt.svg", "delete-light_lt.svg", the tiles' close and quit
const std::string slatePale = "#9eaab9";    // "close24_light_lt.svg"

// Fixes the canvas at 24 x 24, so coordinates in the table below must leave room for half the
// stroke. A line of the default width 2 that ends at x = 2 reaches out to x = 1, while one drawn
// at x = 0 would lose half its width at the border.
Drawing icon(std::vector<Shape> shapes)
{
    return Drawing{24, 24, std::move(shapes)};
}

// Hand-drawn subjects on a 24 x 24 grid.
const std::map<std::string, Drawing>& subjects()
{
    // Keys are subject names, which the rows in iconFiles() refer to; they are not file names.
    // Shapes are painted in the order listed, so a later one covers an earlier one. A shape
    // without an explicit ink takes the main one, and only display_uvpack uses the second. Keys
    // must be unique: std::map keeps one entry per key and drops a repeated one without an error.
    // The map is built on the first call and never changes afterwards.
    static const std::map<std::string, Drawing> drawings = {
        {"stash", icon({stroke(R"(rect x="3" y="3" width="7" height="7" rx="1.5")"),
                        stroke(R"(rect x="14" y="3" width="7" height="7" rx="1.5")"),
                        stroke(R"(rect x="3" y="14" width="7" height="7" rx="1.5")"),
                        stroke(R"(rect x="14" y="14" width="7" height="7" rx="1.5")")})},
        {"load", icon({stroke(R"(path d="M4 15v5h16v-5")"), stroke(R"(path d="M12 3v12M7.5 10.5L12 15l4.5-4.5")")})},
        {"save", icon({stroke(R"(path d="M4 15v5h16v-5")"), stroke(R"(path d="M12 15V3M7.5 7.5L12 3l4.5 4.5")")})},
        {"matcaps", icon({stroke(R"(circle cx="12" cy="12" r="9")"), fill(R"(circle cx="8.5" cy="8.5" r="2.5")"),
                          stroke(R"(path d="M7 17.5C10 19.5 15.5 19 18 15")", 1.5)})},
        {"manager", icon({fill(R"(circle cx="4.5" cy="6" r="1.5")"), fill(R"(circle cx="4.5" cy="12" r="1.5")"),
                          fill(R"(circle cx="4.5" cy="18" r="1.5")"), stroke(R"(path d="M9 6h11M9 12h11M9 18h11")")})},
        {"settings", icon({stroke(R"(circle cx="12" cy="12" r="3")"), stroke(R"(circle cx="12" cy="12" r="6.5")"),
                           stroke(R"(path d="M12 2v3M12 19v3M2 12h3M19 12h3M4.9 4.9l2.1 2.1M16.9 16.9l2.1 2.1M4.9 19.1l2.1-2.1M16.9 7.1l2.1-2.1")")})},
        {"eye-outline", icon({stroke(R"(path d="M2 12C5 5.5 19 5.5 22 12C19 18.5 5 18.5 2 12Z")"),
                              stroke(R"(circle cx="12" cy="12" r="3")")})},
        {"eye-off-outline", icon({stroke(R"(path d="M2 12C5 5.5 19 5.5 22 12C19 18.5 5 18.5 2 12Z")"),
                                  stroke(R"(circle cx="12" cy="12" r="3")"), stroke(R"(path d="M4 3l16 18")")})},
        {"package-variant-closed", icon({stroke(R"(path d="M4 7l8-4 8 4v10l-8 4-8-4Z")"),
                                         stroke(R"(path d="M4 7l8 4 8-4M12 11v10M8 5l8 4")", 1.5)})},
        {"package-variant", icon({stroke(R"(path d="M5 10l7 3.5 7-3.5v7l-7 4-7-4Z")"), stroke(R"(path d="M12 13.5V21")"),
                                  stroke(R"(path d="M5 10L2 6l7-3 3 3M19 10l3-4-7-3-3 3")", 1.5)})},
        {"magnify", icon({stroke(R"(circle cx="10" cy="10" r="6.5")"), stroke(R"(path d="M14.8 14.8L21 21")", 2.5)})},
        {"invert", icon({stroke(R"(circle cx="12" cy="12" r="8.5")"),
                         fill(R"(path d="M12 3.5C16.7 3.5 20.5 7.3 20.5 12C20.5 16.7 16.7 20.5 12 20.5Z")")})},
        {"sort", icon({stroke(R"(path d="M4 6h16M4 12h11M4 18h6")"), stroke(R"(path d="M19 13v7M16.5 17.5L19 20l2.5-2.5")", 1.5)})},
        {"mosaic", icon({stroke(R"(path d="M3 3h8v7H3Z")", 1.5), stroke(R"(path d="M13 3h8v10h-8Z")", 1.5),
                         stroke(R"(path d="M3 12h8v9H3Z")", 1.5), stroke(R"(path d="M13 15h8v6h-8Z")", 1.5)})},
        {"hard", icon({stroke(R"(path d="M12 3l8 4.5v9L12 21l-8-4.5v-9Z")"), stroke(R"(path d="M4 7.5l8 4.5 8-4.5M12 12v9")")})},
        {"organic", icon({stroke(R"(path d="M6 8C6 3 14 2 17.5 6C21 10 20 17 15 19C10 21 3 18 4 13C4.4 11 6 10 6 8Z")"),
                          stroke(R"(path d="M9 12C11 10 14 10 15.5 13")", 1.5)})},
        {"pack", icon({stroke(R"(rect x="3" y="3" width="18" height="18" rx="1")"),
                       fill(R"(rect x="6" y="6" width="6" height="5")"), fill(R"(rect x="14" y="6" width="4" height="9")"),
                       fill(R"(rect x="6" y="13" width="6" height="5")")})},
        {"pack_keep", icon({stroke(R"(rect x="3" y="3" width="18" height="18" rx="1")"),
                            fill(R"(rect x="8" y="11" width="8" height="6" rx="1")"),
                            stroke(R"(path d="M10 11V9C10 6.5 14 6.5 14 9v2")", 1.5)})},
        {"pack_efficient", icon({stroke(R"(rect x="3" y="3" width="18" height="18" rx="1")"),
                                 stroke(R"(path d="M12 3v18M3 12h18")", 1.5)})},
        {"pack_high", icon({stroke(R"(rect x="3" y="3" width="18" height="18" rx="1")"),
                            stroke(R"(path d="M3 9h18M3 15h18M9 3v6M15 9v6M11 15v6M17 15v6")", 1.5)})},
        {"display_mesh", icon({stroke(R"(path d="M12 3.5l7.5 4.2v8.6L12 20.5l-7.5-4.2V7.7Z")"),
                               stroke(R"(path d="M4.5 7.7l7.5 4.3 7.5-4.3M12 12v8.5")", 1.5)})},
        {"display_uvpack", icon({stroke(R"(rect x="3" y="3" width="18" height="18" rx="1")", 1.5, Ink::Second),
                                 fill(R"(path d="M6 6h6v5H6Z")"), fill(R"(path d="M14 6h4v9l-4-2Z")"),
                                 fill(R"(path d="M6 13h6l-2 5H6Z")")})},
        {"swap", icon({stroke(R"(path d="M4 8h15M15 4l4 4-4 4M20 16H5M9 12l-4 4 4 4")")})},
        {"replace", icon({stroke(R"(rect x="9" y="9" width="11" height="11" rx="1")"), stroke(R"(path d="M15 5V4H4v11h1")")})},
        {"quick-pack", icon({stroke(R"(path d="M13 2L5 13.5h6L10 22l8-12h-6Z")")})},
        {"select", icon({stroke(R"(path d="M5 3l13 7.5-5.5 1.5L10 18Z")"), stroke(R"(path d="M12.5 12l5 7")")})},
        {"close24", icon({stroke(R"(path d="M6 6l12 12M18 6L6 18")")})},
        {"close24_bold", icon({stroke(R"(path d="M6 6l12 12M18 6L6 18")", 3)})},
        {"close", icon({stroke(R"(path d="M7.5 7.5l9 9M16.5 7.5l-9 9")")})},
        // Shown at 12 x 12: a larger cross in a bolder stroke, so that it keeps more than a pixel's width.
        {"close_small", icon({stroke(R"(path d="M5 5l14 14M19 5L5 19")", 3.5)})},
        {"delete", icon({stroke(R"(path d="M4 6h16M9 6V3.5h6V6M6 6l1 14.5h10L18 6M10 10v7M14 10v7")")})},
        {"tile", icon({stroke(R"(path d="M3 3h18v18H3ZM9 3v18M15 3v18M3 9h18M3 15h18")", 1.5)})},
        {"quit", icon({stroke(R"(path d="M12 3v8")"), stroke(R"(path d="M7.5 5.8C4 8.3 3.5 13.5 6.5 16.8C9.5 20 14.5 20 17.5 16.8C20.5 13.5 20 8.3 16.5 5.8")")})},
        {"info_error", icon({stroke(R"(circle cx="12" cy="12" r="9")"), stroke(R"(path d="M12 7v6")"),
                             fill(R"(circle cx="12" cy="16.5" r="1.3")")})},
        {"info_success", icon({stroke(R"(circle cx="12" cy="12" r="9")"), stroke(R"(path d="M8 12.5l3 3 5-6.5")")})},
        {"info_update", icon({stroke(R"(circle cx="12" cy="12" r="9")"), stroke(R"(path d="M12 17V7.5M8 11.5l4-4 4 4")")})},
        {"info_warning", icon({stroke(R"(path d="M12 3l10 17.5H2Z")"), stroke(R"(path d="M12 9.5v5")"),
                               fill(R"(circle cx="12" cy="17.5" r="1.3")")})},
        {"minimize", icon({stroke(R"(path d="M5 12h14")")})},
        {"maximize", icon({stroke(R"(rect x="5" y="5" width="14" height="14" rx="1")")})},
        {"dock", icon({stroke(R"(rect x="3" y="4" width="18" height="16" rx="1")"), stroke(R"(path d="M14 4v16M16.5 8h2M16.5 11h2")")})},
        {"undock", icon({stroke(R"(rect x="3" y="9" width="12" height="11" rx="1")"), stroke(R"(path d="M9 9V4h12v11h-6")")})},
    };
    return drawings;
}

// Returns a reference into the static map, which stays valid until the program ends, so the caller
// needs no copy just to keep the drawing alive.
const Drawing& subject(const std::string& name)
{
    // The map is const, so operator[] is not available; find also makes it possible to tell an
    // unknown name from an empty drawing.
    const auto found = subjects().find(name);
    // A misspelt subject in a row is a mistake in the tables, not bad input, hence logic_error. It
    // leaves iconFiles() before any list is returned, so no icon can go missing unnoticed.
    if (found == subjects().end())
        throw std::logic_error("no drawing named " + name);
    return found->second;
}

// The start backdrop, 240 x 240: a dashed circle around a file dropping into a tray, and below it the
// words that say how to open a model.
Drawing backdrop()
{
    // Thirty dashes close the circle without a seam: the period is its circumference / 30.
    char circle[160];
    // The circumference is 2 * pi * 112, about 703.72, and a thirtieth of it is 23.457.
    // Subtracting the dash of 14 leaves a gap of 9.457. svgText adds round caps, which lengthen
    // each dash by half the stroke width of 4 at both ends, so the eye sees dashes of 18 and gaps
    // of about 5.46. The radius stands both in the text and in the formula; changing only one
    // would leave an odd dash where the circle closes. The text must also fit the buffer, as
    // snprintf cuts off the rest.
    std::snprintf(circle, sizeof circle, R"(circle cx="120" cy="120" r="112" stroke-dasharray="14 %.3f")",
                  2 * 3.14159265358979 * 112 / 30 - 14);
    // A shape is either filled or stroked, so the file symbol takes two: the sheet in the main
    // ink, then its outline with the folded corner on top. The arrow follows the sheet for the
    // same reason, or the fill would hide it. The sheet alone uses the main ink; circle, lines and
    // words share the second. The sheet spans x = 95 to 145 and the tray 83 to 157, so both are
    // centred on 120 like the circle. Moving one means moving the others.
    return Drawing{240, 240,
                   {stroke(circle, 4, Ink::Second),
                    fill(R"(path d="M95 42h34l16 16v50H95Z")"),
                    stroke(R"(path d="M95 42h34l16 16v50H95ZM129 42v16h16")", 3.5, Ink::Second),
                    stroke(R"(path d="M120 74v24M110 88l10 10 10-10")", 3.5, Ink::Second),
                    stroke(R"(path d="M83 120v10h74v-10")", 3.5, Ink::Second),
                    lettering(robotoMedium(), "Drag & drop", 22, 120, 166, Ink::Second),
                    lettering(robotoRegular(), "or double click", 16, 120, 190, Ink::Second)}};
}

} // namespace

// Returns a new list on each call, with the icons in row order and the two backdrops last. It
// throws std::logic_error if a row names an unknown subject. The inks are strings at namespace
// scope, so this must not be called from another file's static initialiser, where they may not be
// constructed yet.
std::vector<ArtFile> iconFiles()
{
    // file stem -> subject, ink; the second ink only for the two-tone UV-view symbol.
    struct Row {
        // The name without folder and extension, which the loop below adds. Its suffix is not
        // parsed, so the ink must be given in the row: "display_mesh_light_lt" takes slate
        // although its name contains "light".
        const char* file;
        // Must match a key of subjects() exactly. The compiler cannot check this; a wrong name
        // shows up only when the list is built.
        const char* subject;
        // Goes to the shapes marked Ink::Main. It is a string and not a choice from the named
        // inks, so the four info symbols can give colours of their own.
        std::string ink;
        // Rows with three values take this default. For a drawing without Ink::Second shapes the
        // value has no effect, so one-colour rows can leave it out.
        std::string second = grey;
    };
    // Adding an icon takes a drawing in subjects() and a row for each file it should produce. For
    // example, "close24" yields four files: grey, light, slatePale and slate. File names must be
    // unique, because nothing here compares them and two equal names would put the same path in
    // the list twice.
    const std::vector<Row> rows = {
        // tool bar
        {"stash_light", "stash", light}, {"stash_dark_lt", "stash", slate},
        {"load_light", "load", light}, {"load_dark_lt", "load", slate},
        {"save_light", "save", light}, {"save_dark_lt", "save", slate},
        {"matcaps_light", "matcaps", light}, {"matcaps_dark_lt", "matcaps", slate},
        {"manager_light", "manager", light}, {"manager_dark_lt", "manager", slate},
        {"settings_light", "settings", light}, {"settings_dark_lt", "settings", slate},
        // outliner
        {"eye-outline_light", "eye-outline", lightSoft}, {"eye-outline_dark", "eye-outline", greyDeep},
        {"eye-off-outline_dark", "eye-off-outline", greyDeep}, {"eye-off-outline", "eye-off-outline", black},
        {"package-variant-closed_light", "package-variant-closed", lightSoft},
        {"package-variant-closed_dark", "package-variant-closed", greyDeep},
        {"package-variant_light", "package-variant", lightSoft}, {"package-variant_dark", "package-variant", greyDeep},
        {"magnify_light", "magnify", lightSoft}, {"magnify_dark", "magnify", black},
        {"invert_light", "invert", light}, {"invert_dark", "invert", grey},
        {"sort_light", "sort", light}, {"sort_dark", "sort", grey},
        // mode choosers
        {"mosaic_light", "mosaic", light}, {"mosaic_dark", "mosaic", grey},
        {"hard", "hard", light}, {"hard_dark", "hard", greyDeep},
        {"organic_light", "organic", light}, {"organic_dark", "organic", greyDeep},
        {"pack_light", "pack", light}, {"pack_dark_lt", "pack", slate},
        {"pack_keep_light", "pack_keep", light}, {"pack_keep_dark_lt", "pack_keep", slate},
        {"pack_efficient_light", "pack_efficient", light}, {"pack_efficient_dark_lt", "pack_efficient", slate},
        {"pack_high_light", "pack_high", light}, {"pack_high_dark_lt", "pack_high", slate},
        // view toggle
        {"display_mesh_light", "display_mesh", light}, {"display_mesh_light_lt", "display_mesh", slate},
        {"display_uvpack_light", "display_uvpack", light, grey},
        {"display_uvpack_light_lt", "display_uvpack", slate, grey},
        // UV channel tiles
        {"swap_light", "swap", light}, {"replace_light", "replace", light}, {"quick-pack_light", "quick-pack", light},
        {"select_light", "select", light}, {"select_dark", "select", grey},
        // close and trash, in hover pairs
        {"close24_dark", "close24", grey}, {"close24_light", "close24", light},
        {"close24_light_lt", "close24", slatePale}, {"close24_dark_lt", "close24", slate},
        {"close_light", "close", light}, {"close_dark_lt", "close", slateDeep},
        {"close_small_light", "close_small", light}, {"close_small_dark_lt", "close_small", slateDeep},
        {"delete-dark", "delete", grey}, {"delete-light", "delete", light},
        {"delete-dark_lt", "delete", slate}, {"delete-light_lt", "delete", slateDeep},
        // the quit dialog's icon, in the ink of each theme's text
        {"quit_light", "quit", light}, {"quit_dark_lt", "quit", slateDeep},
        // named directly by the components
        {"close24_bold_light", "close24_bold", light}, {"tile_dark", "tile", grey},
        {"info_error_default", "info_error", "#eb5e01"}, {"info_success_default", "info_success", "#3db9e7"},
        {"info_update_default", "info_update", "#fff3cd"}, {"info_warning_default", "info_warning", "#ffcc00"},
        {"minimize_dark", "minimize", grey}, {"minimize_light", "minimize", light},
        {"maximize_dark", "maximize", grey}, {"maximize_light", "maximize", light},
        {"dock_dark", "dock", grey}, {"dock_light", "dock", light},
        {"undock_dark", "undock", grey}, {"undock_light", "undock", light},
    };
    std::vector<ArtFile> files;
    // The row {"stash_dark_lt", "stash", slate} becomes "icons/stash_dark_lt.svg" with the four
    // rounded squares, "#7a8597" as main ink and the default grey as second. The folder is wrapped
    // in std::string because two character pointers cannot be joined with +.
    for (const Row& row : rows)
        files.push_back({std::string("icons/") + row.file + ".svg", subject(row.subject), row.ink, row.second});
    // The backdrop: grey on the dark viewport; white with slate details and words on the light one.
    files.push_back({"ui-graphics/dragdrop_dark.svg", backdrop(), "#2e2e2e", grey});
    // backdrop() takes no theme, so both files have the same geometry and wording and a change to
    // the drawing reaches both. The order of the inks matters: the first colours the sheet, the
    // second everything drawn around and over it. Swapping them would give a slate sheet with
    // white lines and words.
    files.push_back({"ui-graphics/dragdrop_light.svg", backdrop(), "#ffffff", slate});
    return files;
}
