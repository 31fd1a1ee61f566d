import QtQuick
import QtQuick.Controls.Material

Theme {
    name: "Dark"
    materialBase: Material.Dark

    // accent
    primaryColor: "#ff6741d9"
    accentColor: "#ff6741d9"
    highlightColor: "#ff7a59de"
    borderActiveColor: "#ffffff22"
    borderInactiveColor: "#ff222222"
    dimmColor: "#DD000000"

    // panels
    panelTopColor: "#ff222222"
    panelBottomColor: "#ff201f1f"
    uvSidebarBackgroundColor: "#11000000"

    // text and messages
    textColor: "#fff8f8f8"
    textSubtitle: "#ff888888"
    linkColor: "#ff3db9e7"
    shadowColorMessages: "#000000"
    messageError: "#eb5e01"
    messageSuccess: "#3db9e7"
    messageUpdate: "#fff3cd"
    messageWarning: "#ffcc00"

    // outliner
    outlinerAccent: "#ff606060"
    outlinerBorder: "#ffdddddd"
    outlinerHover: "#20a0a0a0"
    selection: "#803db9e7"
    highlight1: "#ff3db9e7"
    highlight2: "#403db9e7"
    highlightBad: "#ffd33939"

    // viewport, handed to the renderer in this order
    viewportBgCenter: "#ff171717"
    viewportBgBorder: "#ff171717"
    viewportUvLine: "#ffdddddd"
    viewportUvGuide: "#32bfffe8"
    viewportSeam: "#ffc0f5ae"
    viewportWire: "#42bfffe8"
    viewportHover: "#80ffb366"
    viewportSelection: "#ccffb366"
    viewportSelectHover: "#ffffb366"
    viewportMinStretch: "#ff4f617d"
    viewportMidStretch: "#ffb594b0"
    viewportMaxStretch: "#ffff0000"

    // separator
    separatorColor: "#2A2A2A"

    // tabs
    tabTextColor: "#fff8f8f8"
    tabTextInactiveColor: "#ff888888"

    // buttons
    buttonBGColor: "#ff803de7"
    buttonTextColor: "#fff8f8f8"
    buttonBorderColor: "#ff40cbff"
    highlightSwitch: "#ff000000"

    // dropdown
    comboBGColor: "#ff1d1d1d"
    comboBGHoverColor: "#0D0D0D"
    comboTextColor: "#ffdddddd"
    comboLabelColor: "#ffdddddd"
    comboBorderColor: "#ff2a2a2a"
    comboCurrentTextColor: "#ffa38ce8"

    // spinner
    spinnerBGColor: "#ff1d1d1d"
    spinnerTextColor: "#fff8f8f8"
    spinnerBorderColor: "#ff2a2a2a"
    spinnerSymbolsColor: "#fff8f8f8"

    // tile grid
    tileNormalColor: "#ff808080"
    tileSelectedColor: "#a898d8"
    tileHoverColor: "#ff6741d9"
    tileBorderNormalColor: "#ff404040"
    tileBorderSelectedColor: "#ff404040"
    tileBorderHoverColor: "#ff404040"

    // mixed values in a selection
    mixedValueColor: "#88AB003C"

    // dimming overlay
    dimOverlayColor: "#DD000000"

    // looks
    matcapBorder: "#ffd0d0d0"
    matcapBorderHover: "#ffc5cae9"
    matcapBorderActive: "#ff536dfe"

    // UV wireframe switcher
    uvToggleDefault: "#ff202020"
    uvToggleHover: "#ff000000"

    // dashboard
    dashboardTextBackgroundColor: "#60000000"

    // sidebar icons
    iconStash: "../assets/icons/stash_light.svg"
    iconLoad: "../assets/icons/load_light.svg"
    iconSave: "../assets/icons/save_light.svg"
    iconMatcap: "../assets/icons/matcaps_light.svg"
    iconLister: "../assets/icons/manager_light.svg"
    iconTheme: "../assets/icons/settings_light.svg"

    // outliner icons
    iconVisibleOn: "../assets/icons/eye-outline_light.svg"
    iconVisibleOff: "../assets/icons/eye-off-outline_dark.svg"
    iconGroupExpanded: "../assets/icons/package-variant-closed_light.svg"
    iconGroupCollapsed: "../assets/icons/package-variant_light.svg"
    iconSearch: "../assets/icons/magnify_light.svg"
    iconInvert: "../assets/icons/invert_light.svg"
    iconSort: "../assets/icons/sort_light.svg"

    // unwrap mode icons
    iconUnwrapOrganic: "../assets/icons/mosaic_light.svg"
    iconUnwrapHard: "../assets/icons/hard.svg"
    iconUnwrapPack: "../assets/icons/pack_light.svg"
    iconUnwrapKeep: "../assets/icons/pack_keep_light.svg"
    iconUnwrapUnfold: "../assets/icons/organic_light.svg"

    // pack mode icons
    iconPackEfficient: "../assets/icons/pack_efficient_light.svg"
    iconPackQuality: "../assets/icons/pack_high_light.svg"

    // object and UV view switch icons
    iconDisplayObject: "../assets/icons/display_mesh_light.svg"
    iconDisplayUV: "../assets/icons/display_uvpack_light.svg"

    // UV list drag-and-drop icons
    iconSwap: "../assets/icons/swap_light.svg"
    iconCopy: "../assets/icons/replace_light.svg"
    iconQuickPack: "../assets/icons/quick-pack_light.svg"

    // UV sidebar icon
    iconSelect: "../assets/icons/select_light.svg"

    // graphics
    logoQuennix: "../assets/ui-graphics/Quennix_Logo_light.png"
    logoTarvolex: "../assets/ui-graphics/Tarvolex_Logo_light.png"
    dragAndDrop: "../assets/ui-graphics/dragdrop_dark.svg"
    closeButtonDark: "../assets/icons/close24_dark.svg"
    closeButtonLight: "../assets/icons/close24_light.svg"
    closeButtonDark24: "../assets/icons/close_light.svg"
    deleteTrashDark: "../assets/icons/delete-dark.svg"
    deleteTrashLight: "../assets/icons/delete-light.svg"
    closeButtonSmall: "../assets/icons/close_small_light.svg"
    iconQuit: "../assets/icons/quit_light.svg"
}
