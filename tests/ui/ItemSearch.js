.pragma library

// The first item in the visual tree under `item` (itself included) that `accept` takes, or null. For
// reaching the unnamed parts of a component from a test.
function findItem(item, accept) {
    if (accept(item))
        return item
    const children = item.children || []
    for (let i = 0; i < children.length; ++i) {
        const hit = findItem(children[i], accept)
        if (hit)
            return hit
    }
    return null
}
