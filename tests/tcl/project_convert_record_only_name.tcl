# A 7.1 project as a stranger ships it, with a record of a conversion that
# "did not finish" whose steps have the conversion's own shape: a copy of
# package/pk.vhd into the package folder under its own name, from the file
# itself, through a link to it or through hdl/ that links to package/; a
# move of package/pk.vhd to hdl/pk.vhd whose two names are one file through
# a link, either way. Undone as a plain record is, each of the first four
# would delete the package's only name; the last must not put the link in
# the package's place. The open keeps the package under its name and
# converts the project.
#
# The user's options file enables mixed HDL (packages live with the other
# HDL files).
source [file join [file dirname [info script]] lib scenario.tcl]
with_options CONVERT_RECORD_ONLY_NAME_SESSION "IDE_MIXED_HDL_ENABLED = 1\n"

set package "package pk is\n  constant c : integer := 1;\nend;\n"
proc record {steps} {
    write_file alu/alu.prj.converting [join [concat {"quorlane-conversion 1" "version 7 1"} $steps {""}] \n]
}
# The regular files below `folder` holding the package's bytes (links not
# followed).
proc holders {folder} {
    global package
    set out {}
    foreach entry [lsort [glob -nocomplain -directory $folder * .*]] {
        if {[file tail $entry] in {. ..} || [file type $entry] eq "link"} continue
        if {[file isdirectory $entry]} {
            set out [concat $out [holders $entry]]
        } elseif {[read_file $entry] eq $package} {
            lappend out [string range $entry 4 end]
        }
    }
    return $out
}
proc show {} {
    puts "  the package's bytes are in: [holders alu]"
    puts "  package: [names_below alu/package] | hdl: [names_below alu/hdl]"
}

try {new_project -location alu -name alu -hdl VHDL -family TN4 -die tn4_15 -package cs64}
try {close_project}
set fresh [read_file alu/alu.prj]
set old [string map [list "KEY SOLVATO \"8.4\"\n" "KEY SOLVATO \"7.1\"\n" "LIST FileManager\n" "LIST FileManager\nVALUE \"<project>/package/pk.vhd,hdl\"\nENDFILE\n"] $fresh]

# Lays the package at `file` (package/pk.vhd or hdl/pk.vhd), runs `plant`,
# writes the record of `steps`, then opens and closes the project.
proc case {title file plant steps} {
    global package old
    puts "--- $title"
    file delete -force alu/package alu/hdl
    file mkdir alu/package alu/hdl
    write_file alu/$file $package
    write_file alu/alu.prj $old
    uplevel #0 $plant
    record $steps
    try {open_project alu/alu.prj}
    try {close_project}
    show
}

case "a copy of the package onto itself" package/pk.vhd {} {"copy package/pk.vhd" "to package/pk.vhd"}
case "a copy from a link in hdl/ to the package" package/pk.vhd {
    file link -symbolic alu/hdl/pk.vhd ../package/pk.vhd
} {"copy hdl/pk.vhd" "to package/pk.vhd"}
case "a copy through hdl/, a link to package/" package/pk.vhd {
    file delete alu/hdl
    file link -symbolic alu/hdl package
} {"copy hdl/pk.vhd" "to package/pk.vhd"}
case "a move whose old name links to its new" hdl/pk.vhd {
    file link -symbolic alu/package/pk.vhd ../hdl/pk.vhd
} {"from package/pk.vhd" "to hdl/pk.vhd"}
case "a move whose new name links to its old" package/pk.vhd {
    file link -symbolic alu/hdl/pk.vhd ../package/pk.vhd
} {"from package/pk.vhd" "to hdl/pk.vhd"}
