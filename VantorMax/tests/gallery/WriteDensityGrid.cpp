// Writes the OpenVDB file the gallery's volume grid shows: one float grid "density", a cube of 40 voxels a side of
// constant density 1, centred on the file's origin, with voxels 2.5 units wide (100 units across).

#include <openvdb/openvdb.h>

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: " << argv[0] << " <file.vdb>\n";
        return 2;
    }
    try {
        openvdb::initialize();
        auto grid = openvdb::FloatGrid::create(0.f);
        grid->setName("density");
        grid->setGridClass(openvdb::GRID_FOG_VOLUME);
        grid->setTransform(openvdb::math::Transform::createLinearTransform(2.5));
        grid->denseFill(openvdb::CoordBBox(openvdb::Coord(-20), openvdb::Coord(19)), 1.f, true);
        openvdb::io::File file(argv[1]);
        file.write({grid});
        file.close();
    } catch (const std::exception& error) {
        std::cerr << argv[1] << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}
