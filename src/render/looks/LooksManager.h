#pragma once

#include <DisplayParams.h>
#include <QmlMatcapData.h>

#include <QByteArray>

#include <memory>
#include <string>
#include <vector>

// The looks of the 3D view, in the order of the looks menu (a look's index is its action id): point
// cloud, the wireframe and seam overlay toggles, checker, stretch, the default matcap, then one matcap
// per image of the resource folder in sorted order. Runs on the GUI thread, which owns the context.
class LooksManager {
public:
    class LooksManagerEffect {
    public:
        LooksManagerEffect(LooksManager* owner, std::string image, bool overlay)
            : manager(owner), ignoreDisplay(overlay), path(std::move(image))
        {
        }
        virtual ~LooksManagerEffect() = default;
        virtual void run() = 0;

        bool getIgnoreDisplay() const { return ignoreDisplay; }
        const std::string& getPath() const { return path; }

    protected:
        LooksManager* manager;
        bool ignoreDisplay; // an overlay toggle, never shown as the active look
        std::string path;   // the look's image (its menu tile)
    };

    static inline const std::string texDefault = "looks/DefaultQuennix.png";
    static inline const std::string texChecker = "looks/CheckerMap.png";
    static inline const std::string iconPointCloud = "looks/PointCloudIcon.png";
    static inline const std::string iconWireframe = "looks/WireIcon.png";
    static inline const std::string iconSeams = "looks/SeamsIcon.png";
    static inline const std::string iconChecker = "looks/CheckerIcon.png";
    static inline const std::string iconStretch = "looks/StretchIcon.png";

    static LooksManager& get();

    // Rebuilds the look list from the resources; the ids stay as long as the resources do.
    void collectResources();
    // The menu items, in id order, after rebuilding the list.
    std::vector<QmlMatcapData> getGuiSlots();
    std::size_t getNumLooks() const { return effects.size(); }

    // The display name of a look image, keyed by its file stem; an unknown stem is its own name.
    static std::string getDisplayNameFromPath(const std::string& path);
    static std::string getResourcePath(const std::string& name);

    // Runs look id; a shading look becomes the active look, an overlay toggle does not.
    void userAction(unsigned int id);
    // The active shading look, then 2 when the seam overlay is on, then 1 when the wireframe is.
    std::vector<unsigned int> getActiveLooks() const;

    float getRotation() const { return rotation; }
    void setRotation(float radians) { rotation = radians; }

    // The default matcap with ambient occlusion and no overlays, for thumbnails.
    void switchToDefault();
    // Restores the look of a saved texture path and flags word; the active look id is not changed.
    void switchToLook(const std::string& texturePath, const gl::RenderStyle& style);

    // The bytes of a look image ("qrc..." is read from the resources, "../x" as "x"); empty when unreadable.
    static std::vector<unsigned char> loadBitmap(std::string path);
    static QByteArray loadBinaryFileFromQRC(const std::string& path);

private:
    LooksManager();

    std::vector<std::shared_ptr<LooksManagerEffect>> effects;
    unsigned int activeLook = 5; // the default matcap
    float rotation = 0.f;        // radians
};
