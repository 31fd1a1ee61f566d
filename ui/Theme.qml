import QtQuick

// The property set of one theme. ThemeDark and ThemeLight give every property its value; Style
// re-exposes the theme in force under the same names.
QtObject {
    property string name
    property int materialBase

    // accent
    property color primaryColor
    property color accentColor
    property color highlightColor
    property color borderActiveColor
    property color borderInactiveColor
    property color dimmColor

    // panels
    property color panelTopColor
    property color panelBottomColor
    property color uvSidebarBackgroundColor

    // text and messages
    property color textColor
    property color textSubtitle
    property color linkColor
    property color shadowColorMessages
    property color messageError
    property color messageSuccess
    property color messageUpdate
    property color messageWarning

    // outliner
    property color outlinerAccent
    property color outlinerBorder
    property color outlinerHover
    property color selection
    property color highlight1
    property color highlight2
    property color highlightBad

    // viewport, handed to the renderer in this order
    property color viewportBgCenter
    property color viewportBgBorder
    property color viewportUvLine
    property color viewportUvGuide
    property color viewportSeam
    property color viewportWire
    property color viewportHover
    property color viewportSelection
    property color viewportSelectHover
    property color viewportMinStretch
    property color viewportMidStretch
    property color viewportMaxStretch

    // separator
    property color separatorColor

    // tabs
    property color tabTextColor
    property color tabTextInactiveColor

    // buttons
    property color buttonBGColor
    property color buttonTextColor
    property color buttonBorderColor
    property color highlightSwitch

    // dropdown
    property color comboBGColor
    property color comboBGHoverColor
    property color comboTextColor
    property color comboLabelColor
    property color comboBorderColor
    // the current entry of an open list
    property color comboCurrentTextColor

    // spinner
    property color spinnerBGColor
    property color spinnerTextColor
    property color spinnerBorderColor
    property color spinnerSymbolsColor

    // tile grid
    property color tileNormalColor
    property color tileSelectedColor
    property color tileHoverColor
    property color tileBorderNormalColor
    property color tileBorderSelectedColor
    property color tileBorderHoverColor

    // mixed values in a selection
    property color mixedValueColor

    // dimming overlay
    property color dimOverlayColor

    // looks
    property color matcapBorder
    property color matcapBorderHover
    property color matcapBorderActive

    // UV wireframe switcher
    property color uvToggleDefault
    property color uvToggleHover

    // dashboard
    property color dashboardTextBackgroundColor

    // sidebar icons
    property string iconStash
    property string iconLoad
    property string iconSave
    property string iconMatcap
    property string iconLister
    property string iconTheme

    // outliner icons
    property string iconVisibleOn
    property string iconVisibleOff
    property string iconGroupExpanded
    property string iconGroupCollapsed
    property string iconSearch
    property string iconInvert
    property string iconSort

    // unwrap mode icons
    property string iconUnwrapOrganic
    property string iconUnwrapHard
    property string iconUnwrapPack
    property string iconUnwrapKeep
    property string iconUnwrapUnfold

    // pack mode icons
    property string iconPackEfficient
    property string iconPackQuality

    // object and UV view switch icons
    property string iconDisplayObject
    property string iconDisplayUV

    // UV list drag-and-drop icons
    property string iconSwap
    property string iconCopy
    property string iconQuickPack

    // UV sidebar icon
    property string iconSelect

    // graphics
    property string logoQuennix
    property string logoTarvolex
    property string dragAndDrop
    property string closeButtonDark
    property string closeButtonLight
    property string closeButtonDark24
    property string deleteTrashDark
    property string deleteTrashLight
    property string closeButtonSmall
    property string iconQuit
}
