pragma Singleton
import QtQuick

// The look of the whole interface: the themes and, under their own names, the values of the theme in
// force. Components read these only in bindings, so one setTheme() re-colours everything at once.
// Style and the themes reach each other through their folder: importing the module, which lists Style
// itself, would make a cycle.
Theme {
    property int currentTheme: 0
    property list<Theme> themes: [ThemeDark {}, ThemeLight {}]
    property bool hintsEnabled: true

    function setTheme(newTheme) {
        if (newTheme >= 0 && newTheme < themes.length)
            currentTheme = newTheme
    }

    function getThemeNames() {
        const names = []
        for (let i = 0; i < themes.length; ++i)
            names.push(themes[i].name)
        return names
    }

    function nextTheme() {
        currentTheme = currentTheme + 1 < themes.length ? currentTheme + 1 : 0
    }

    materialBase: themes[currentTheme].materialBase

    // accent
    primaryColor: themes[currentTheme].primaryColor
    accentColor: themes[currentTheme].accentColor
    highlightColor: themes[currentTheme].highlightColor
    borderActiveColor: themes[currentTheme].borderActiveColor
    borderInactiveColor: themes[currentTheme].borderInactiveColor
    dimmColor: themes[currentTheme].dimmColor

    // panels
    panelTopColor: themes[currentTheme].panelTopColor
    panelBottomColor: themes[currentTheme].panelBottomColor
    uvSidebarBackgroundColor: themes[currentTheme].uvSidebarBackgroundColor

    // text and messages
    textColor: themes[currentTheme].textColor
    textSubtitle: themes[currentTheme].textSubtitle
    linkColor: themes[currentTheme].linkColor
    shadowColorMessages: themes[currentTheme].shadowColorMessages
    messageError: themes[currentTheme].messageError
    messageSuccess: themes[currentTheme].messageSuccess
    messageUpdate: themes[currentTheme].messageUpdate
    messageWarning: themes[currentTheme].messageWarning

    // outliner
    outlinerAccent: themes[currentTheme].outlinerAccent
    outlinerBorder: themes[currentTheme].outlinerBorder
    outlinerHover: themes[currentTheme].outlinerHover
    selection: themes[currentTheme].selection
    highlight1: themes[currentTheme].highlight1
    highlight2: themes[currentTheme].highlight2
    highlightBad: themes[currentTheme].highlightBad

    // viewport, handed to the renderer in this order
    viewportBgCenter: themes[currentTheme].viewportBgCenter
    viewportBgBorder: themes[currentTheme].viewportBgBorder
    viewportUvLine: themes[currentTheme].viewportUvLine
    viewportUvGuide: themes[currentTheme].viewportUvGuide
    viewportSeam: themes[currentTheme].viewportSeam
    viewportWire: themes[currentTheme].viewportWire
    viewportHover: themes[currentTheme].viewportHover
    viewportSelection: themes[currentTheme].viewportSelection
    viewportSelectHover: themes[currentTheme].viewportSelectHover
    viewportMinStretch: themes[currentTheme].viewportMinStretch
    viewportMidStretch: themes[currentTheme].viewportMidStretch
    viewportMaxStretch: themes[currentTheme].viewportMaxStretch

    // separator
    separatorColor: themes[currentTheme].separatorColor

    // tabs
    tabTextColor: themes[currentTheme].tabTextColor
    tabTextInactiveColor: themes[currentTheme].tabTextInactiveColor

    // buttons
    buttonBGColor: themes[currentTheme].buttonBGColor
    buttonTextColor: themes[currentTheme].buttonTextColor
    buttonBorderColor: themes[currentTheme].buttonBorderColor
    highlightSwitch: themes[currentTheme].highlightSwitch

    // dropdown
    comboBGColor: themes[currentTheme].comboBGColor
    comboBGHoverColor: themes[currentTheme].comboBGHoverColor
    comboTextColor: themes[currentTheme].comboTextColor
    comboLabelColor: themes[currentTheme].comboLabelColor
    comboBorderColor: themes[currentTheme].comboBorderColor
    comboCurrentTextColor: themes[currentTheme].comboCurrentTextColor

    // spinner
    spinnerBGColor: themes[currentTheme].spinnerBGColor
    spinnerTextColor: themes[currentTheme].spinnerTextColor
    spinnerBorderColor: themes[currentTheme].spinnerBorderColor
    spinnerSymbolsColor: themes[currentTheme].spinnerSymbolsColor

    // tile grid
    tileNormalColor: themes[currentTheme].tileNormalColor
    tileSelectedColor: themes[currentTheme].tileSelectedColor
    tileHoverColor: themes[currentTheme].tileHoverColor
    tileBorderNormalColor: themes[currentTheme].tileBorderNormalColor
    tileBorderSelectedColor: themes[currentTheme].tileBorderSelectedColor
    tileBorderHoverColor: themes[currentTheme].tileBorderHoverColor

    // mixed values in a selection
    mixedValueColor: themes[currentTheme].mixedValueColor

    // dimming overlay
    dimOverlayColor: themes[currentTheme].dimOverlayColor

    // looks
    matcapBorder: themes[currentTheme].matcapBorder
    matcapBorderHover: themes[currentTheme].matcapBorderHover
    matcapBorderActive: themes[currentTheme].matcapBorderActive

    // UV wireframe switcher
    uvToggleDefault: themes[currentTheme].uvToggleDefault
    uvToggleHover: themes[currentTheme].uvToggleHover

    // dashboard
    dashboardTextBackgroundColor: themes[currentTheme].dashboardTextBackgroundColor

    // sidebar icons
    iconStash: themes[currentTheme].iconStash
    iconLoad: themes[currentTheme].iconLoad
    iconSave: themes[currentTheme].iconSave
    iconMatcap: themes[currentTheme].iconMatcap
    iconLister: themes[currentTheme].iconLister
    iconTheme: themes[currentTheme].iconTheme

    // outliner icons
    iconVisibleOn: themes[currentTheme].iconVisibleOn
    iconVisibleOff: themes[currentTheme].iconVisibleOff
    iconGroupExpanded: themes[currentTheme].iconGroupExpanded
    iconGroupCollapsed: themes[currentTheme].iconGroupCollapsed
    iconSearch: themes[currentTheme].iconSearch
    iconInvert: themes[currentTheme].iconInvert
    iconSort: themes[currentTheme].iconSort

    // unwrap mode icons
    iconUnwrapOrganic: themes[currentTheme].iconUnwrapOrganic
    iconUnwrapHard: themes[currentTheme].iconUnwrapHard
    iconUnwrapPack: themes[currentTheme].iconUnwrapPack
    iconUnwrapKeep: themes[currentTheme].iconUnwrapKeep
    iconUnwrapUnfold: themes[currentTheme].iconUnwrapUnfold

    // pack mode icons
    iconPackEfficient: themes[currentTheme].iconPackEfficient
    iconPackQuality: themes[currentTheme].iconPackQuality

    // object and UV view switch icons
    iconDisplayObject: themes[currentTheme].iconDisplayObject
    iconDisplayUV: themes[currentTheme].iconDisplayUV

    // UV list drag-and-drop icons
    iconSwap: themes[currentTheme].iconSwap
    iconCopy: themes[currentTheme].iconCopy
    iconQuickPack: themes[currentTheme].iconQuickPack

    // UV sidebar icon
    iconSelect: themes[currentTheme].iconSelect

    // graphics
    logoQuennix: themes[currentTheme].logoQuennix
    logoTarvolex: themes[currentTheme].logoTarvolex
    dragAndDrop: themes[currentTheme].dragAndDrop
    closeButtonDark: themes[currentTheme].closeButtonDark
    closeButtonLight: themes[currentTheme].closeButtonLight
    closeButtonDark24: themes[currentTheme].closeButtonDark24
    deleteTrashDark: themes[currentTheme].deleteTrashDark
    deleteTrashLight: themes[currentTheme].deleteTrashLight
    closeButtonSmall: themes[currentTheme].closeButtonSmall
    iconQuit: themes[currentTheme].iconQuit
}
