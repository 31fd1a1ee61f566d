import QtQuick
import QtQuick.Controls.Material

Theme {
    name: "Light"
    materialBase: Material.Light

    // accent
    primaryColor: "#6741d9"
    accentColor: "#ff179de3"
    highlightColor: "#feaaff"
    borderActiveColor: "#ffffff22"
    borderInactiveColor: "#ff222222"
    dimmColor: "#DDd3d3d3"

    // panels
    panelTopColor: "#f7f8f9"
    panelBottomColor: "#f7f8f9"
    uvSidebarBackgroundColor: "#f7f8f9"

    // text and messages
    textColor: "#476a7d"
    textSubtitle: "#7a8597"
    linkColor: "#ff0a6ea8"
    shadowColorMessages: "#22000000"
    messageError: "#8F3A02"
    messageSuccess: "#476a7d"
    messageUpdate: "#e8cba3"
    messageWarning: "#cc3300"

    // outliner
    outlinerAccent: "#ffa0a0a0"
    outlinerBorder: "#ff666666"
    outlinerHover: "#20606060"
    selection: "#800080ff"
    highlight1: "#ffffff00"
    highlight2: "#80ff8000"
    highlightBad: "#80ff0000"

    // viewport, handed to the renderer in this order
    viewportBgCenter: "#e5e5e5"
    viewportBgBorder: "#e5e5e5"
    viewportUvLine: "#476a7d"
    viewportUvGuide: "#e8cba3"
    viewportSeam: "#ffc0f5ae"
    viewportWire: "#42bfffe8"
    viewportHover: "#80ffb366"
    viewportSelection: "#ccffb366"
    viewportSelectHover: "#ffffb366"
    viewportMinStretch: "#ff4f617d"
    viewportMidStretch: "#ffb594b0"
    viewportMaxStretch: "#ffff0000"

    // separator
    separatorColor: "#449eaab9"

    // tabs
    tabTextColor: "#476a7d"
    tabTextInactiveColor: "#9eaab9"

    // buttons
    buttonBGColor: "#ff003030"
    buttonTextColor: "#ffffffff"
    buttonBorderColor: "#ff000000"
    highlightSwitch: "#669eaab9"

    // dropdown
    comboBGColor: "#f2f2f2"
    comboBGHoverColor: "#e5e5e5"
    comboTextColor: "#476a7d"
    comboLabelColor: "#476a7d"
    comboBorderColor: "#9eaab9"
    comboCurrentTextColor: "#ff0e5d86"

    // spinner
    spinnerBGColor: "#ffe5e5e5"
    spinnerTextColor: "#476a7d"
    spinnerBorderColor: "#7a8597"
    spinnerSymbolsColor: "#ffffffff"

    // tile grid
    tileNormalColor: "#ffe5e5e5"
    tileSelectedColor: "#179de3"
    tileHoverColor: "#e8cba3"
    tileBorderNormalColor: "#7a8597"
    tileBorderSelectedColor: "#404040"
    tileBorderHoverColor: "#404040"

    // mixed values in a selection
    mixedValueColor: "#ff3db9e7"

    // dimming overlay
    dimOverlayColor: "#bbe5e5e5"

    // looks
    matcapBorder: "#e8cba3"
    matcapBorderHover: "#f7f8f9"
    matcapBorderActive: "#e8cba3"

    // UV wireframe switcher
    uvToggleDefault: "#f7f8f9"
    uvToggleHover: "#DDd3d3d3"

    // dashboard
    dashboardTextBackgroundColor: "#60ffffff"

    // sidebar icons
    iconStash: "../assets/icons/stash_dark_lt.svg"
    iconLoad: "../assets/icons/load_dark_lt.svg"
    iconSave: "../assets/icons/save_dark_lt.svg"
    iconMatcap: "../assets/icons/matcaps_dark_lt.svg"
    iconLister: "../assets/icons/manager_dark_lt.svg"
    iconTheme: "../assets/icons/settings_dark_lt.svg"

    // outliner icons
    iconVisibleOn: "../assets/icons/eye-outline_dark.svg"
    iconVisibleOff: "../assets/icons/eye-off-outline.svg"
    iconGroupExpanded: "../assets/icons/package-variant-closed_dark.svg"
    iconGroupCollapsed: "../assets/icons/package-variant_dark.svg"
    iconSearch: "../assets/icons/magnify_dark.svg"
    iconInvert: "../assets/icons/invert_dark.svg"
    iconSort: "../assets/icons/sort_dark.svg"

    // unwrap mode icons
    iconUnwrapOrganic: "../assets/icons/mosaic_dark.svg"
    iconUnwrapHard: "../assets/icons/hard_dark.svg"
    iconUnwrapPack: "../assets/icons/pack_dark_lt.svg"
    iconUnwrapKeep: "../assets/icons/pack_keep_dark_lt.svg"
    iconUnwrapUnfold: "../assets/icons/organic_dark.svg"

    // pack mode icons
    iconPackEfficient: "../assets/icons/pack_efficient_dark_lt.svg"
    iconPackQuality: "../assets/icons/pack_high_dark_lt.svg"

    // object and UV view switch icons
    iconDisplayObject: "../assets/icons/display_mesh_light_lt.svg"
    iconDisplayUV: "../assets/icons/display_uvpack_light_lt.svg"

    // UV list drag-and-drop icons
    iconSwap: "../assets/icons/swap_light.svg"
    iconCopy: "../assets/icons/replace_light.svg"
    iconQuickPack: "../assets/icons/quick-pack_light.svg"

    // UV sidebar icon
    iconSelect: "../assets/icons/select_dark.svg"

    // graphics
    logoQuennix: "../assets/ui-graphics/Quennix_Logo_dark.png"
    logoTarvolex: "../assets/ui-graphics/Tarvolex_Logo_dark.png"
    dragAndDrop: "../assets/ui-graphics/dragdrop_light.svg"
    closeButtonDark: "../assets/icons/close24_light_lt.svg"
    closeButtonLight: "../assets/icons/close24_dark_lt.svg"
    closeButtonDark24: "../assets/icons/close_dark_lt.svg"
    deleteTrashDark: "../assets/icons/delete-dark_lt.svg"
    deleteTrashLight: "../assets/icons/delete-light_lt.svg"
    closeButtonSmall: "../assets/icons/close_small_dark_lt.svg"
    iconQuit: "../assets/icons/quit_dark_lt.svg"
}
