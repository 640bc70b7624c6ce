# Leaving the shell never drops unsaved work. However a shell ends (the end
# of its script, of the commands piped in or given with -c, `exit`, or a
# script that fails half-way), a project with unsaved changes is saved and
# closed first, as close_project closes it, and the shell says so. A save
# that fails there is told, the project as the shell holds it is kept in a
# rescue file beside its file, and the shell's exit status is not 0; put in
# the place of the project file, the rescue file opens with the work. A
# project without changes is left quietly, and so is one whose only change
# is the open's own rewrite of its file, which the open could not write:
# the shell says the file was not rewritten. (Signals: the scenario
# shell_leaving_on_signals.)
source [file join [file dirname [info script]] lib scenario.tcl]

foreach name {a b c d e f} {
    write_file src/$name.vhd "entity $name is end;\narchitecture rtl of $name is begin end;\n"
}
proc holds {name} { puts "the project file names $name: [string match *$name* [read_file alu/alu.prj]]" }

puts "--- a script that ends right after an import"
run_shell script {
    new_project -location alu -name alu -hdl VHDL -family ZX3
    import_files -hdl_source src/a.vhd
}
holds a.vhd

puts "--- exit, with a status of its own"
run_shell c {open_project alu/alu.prj; import_files -hdl_source src/b.vhd; exit 4}
holds b.vhd

puts "--- commands piped in end with their input"
run_shell piped "open_project alu/alu.prj\nimport_files -hdl_source src/c.vhd\n"
holds c.vhd

puts "--- a script that fails half-way keeps what it did before"
run_shell script {
    open_project alu/alu.prj
    import_files -hdl_source src/d.vhd
    no_such_command
}
holds d.vhd

puts "--- nothing changed since the open: nothing to save, nothing said"
run_shell c {open_project alu/alu.prj}

puts "--- the project saved and closed by the script itself: nothing left to do"
run_shell c {open_project alu/alu.prj; import_files -hdl_source src/e.vhd; close_project}
holds e.vhd

puts "--- a save that fails at the end is told, and the status is not 0"
# Another program writes the project file while the shell has it open: the
# save does not write over it.
foreach {project end} {beta "" gamma "exit 6"} {
    run_shell script "
        new_project -location $project -name $project -hdl VHDL -family ZX3
        import_files -hdl_source src/f.vhd
        set f \[open $project/$project.prj a\]; puts \$f {# another program's line}; close \$f
        $end
    "
    set text [read_file $project/$project.prj]
    puts "$project.prj is the other program's: [string match "*# another program's line\n" $text]"
}

puts "--- each rescue file, put in the place of its project file, opens with the work"
foreach project {beta gamma} {
    set rescues [glob -tails -directory $project *.rescue]
    puts "$project: [llength $rescues] rescue file, named after its writer:\
        [regexp "^$project.prj.\[0-9\]+-\[0-9\]+-\[0-9a-f\]{8}-\[0-9a-f\]{8}-0.rescue\$" $rescues]"
    file copy -force $project/$rescues $project/$project.prj
    run_shell c "open_project $project/$project.prj; puts \[dump_all_modules\]"
}

puts "--- a project file the open could not rewrite, nothing changed since: the file as it was, status 0"
# A key this release does not write back: the open keeps the file as it
# was (delta.prj.open.bak) before its save rewrites it; a folder took that
# name, so the open's save does not go ahead.
run_shell c {new_project -location delta -name delta -hdl VHDL -family ZX3; import_files -hdl_source src/a.vhd}
set unknown [string map [list "LIST OpenedFileList\n" "KEY FutureKey \"42\"\nLIST OpenedFileList\n"] \
    [read_file delta/delta.prj]]
write_file delta/delta.prj $unknown
file mkdir delta/delta.prj.open.bak/inside
run_shell c {open_project delta/delta.prj; puts [dump_all_modules]}
puts "delta.prj is as it was: [expr {[read_file delta/delta.prj] eq $unknown}]"
puts "--- the same project changed since the open: the work is kept in a rescue file"
run_shell c {open_project delta/delta.prj; import_files -hdl_source src/b.vhd}
puts "delta.prj is as it was: [expr {[read_file delta/delta.prj] eq $unknown}];\
    rescue files: [llength [glob -nocomplain -directory delta *.rescue]]"
